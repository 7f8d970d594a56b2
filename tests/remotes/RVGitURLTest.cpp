#include "RVGit/remotes/RVGitURL.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "RVGit/base/RVPath.h"

namespace {

using Text = std::optional<std::string>;
constexpr auto absent = std::nullopt;

/// All that can be asked of an address.
struct Answers {
    bool isSCPSyntax = false;
    Text gitURLString;
    Text username;
    Text hostname;
    Text path;
    Text protocol;
    bool isValid = false;
    bool isAnonymous = false;
    bool requiresAuthentication = false;
    friend bool operator==(const Answers&, const Answers&) = default;
    friend void PrintTo(const Answers& answers, std::ostream* stream) {
        const auto shown = [](const Text& text) { return text ? "\"" + *text + "\"" : "absent"; };
        *stream << answers.isSCPSyntax << " " << shown(answers.gitURLString) << " "
                << shown(answers.username) << " " << shown(answers.hostname) << " "
                << shown(answers.path) << " " << shown(answers.protocol) << " " << answers.isValid
                << answers.isAnonymous << answers.requiresAuthentication;
    }
};

Answers answersOf(const std::string& text) {
    const RVURL url(text);
    return {isSCPSyntax(url),    gitURLString(url),        gitURLUsername(url),
            gitURLHostname(url), gitURLPath(url),          gitURLProtocol(url),
            isValidGitURL(url),  isAnonymousProtocol(url), requiresAuthentication(url)};
}

Text textOf(const Text& text) {
    const auto url = URLWithGitURLString(text);
    return url ? Text(url->absoluteString()) : absent;
}

TEST(RVGitURLTest, AnswersForAddressesOfEveryForm) {
    const struct {
        const char* address;
        Answers answers;
    } rows[] = {
        // The short form.
        {"git@host:team/a.git",
         {true, "ssh://git@host/team/a.git", "git", "host", "/team/a.git", "ssh", true, false,
          true}},
        {"git@host:/team/a.git",
         {true, "ssh://git@host/team/a.git", "git", "host", "/team/a.git", "ssh", true, false,
          true}},
        {"host:a.git",
         {true, "ssh://host/a.git", absent, "host", "/a.git", "ssh", true, false, false}},
        {"git@host:~/a",
         {true, "ssh://git@host/~/a", "git", "host", "/~/a", "ssh", true, false, true}},
        {"a@b@host:abc",
         {true, "ssh://a@b@host/abc", "a@b", "host", "/abc", "ssh", true, false, true}},
        {"git@host:ab", {false, absent, absent, absent, absent, "file", false, true, false}},
        {"git@host:abc",
         {true, "ssh://git@host/abc", "git", "host", "/abc", "ssh", true, false, true}},
        {"git@host:äöü",
         {true, "ssh://git@host/äöü", "git", "host", "/äöü", "ssh", true, false, true}},
        {"git@host:äö", {false, absent, absent, absent, absent, "file", false, true, false}},
        {"git@host:a:bcd", {false, absent, absent, absent, absent, "file", false, true, false}},
        {"git@host:", {false, absent, absent, absent, absent, "file", false, true, false}},
        {":abc", {true, "ssh:///abc", absent, "", "/abc", "ssh", false, false, false}},
        {"[::1]:abc", {false, absent, absent, absent, absent, "file", false, true, false}},
        {"C:/repo", {true, "ssh://C/repo", absent, "C", "/repo", "ssh", true, false, false}},
        {"C:\\repo", {true, "ssh://C/\\repo", absent, "C", "/\\repo", "ssh", true, false, false}},
        {"/a:bcd", {true, "ssh:///a/bcd", absent, "", "/a/bcd", "ssh", false, false, false}},
        {"file:abc", {true, "ssh://file/abc", absent, "file", "/abc", "ssh", true, true, false}},
        {"git+ssh:abc", {true, "ssh:abc", absent, absent, "abc", "ssh", false, false, false}},
        // Paths.
        {"/srv/a.git",
         {false, "file:///srv/a.git", absent, absent, "/srv/a.git", "file", false, true, false}},
        {"/srv/a%20b",
         {false, "file:///srv/a%20b", absent, absent, "/srv/a b", "file", false, true, false}},
        {"srv/a.git", {false, absent, absent, absent, absent, "file", false, true, false}},
        {"", {false, absent, absent, absent, absent, "file", false, true, false}},
        {"~/a", {false, absent, absent, absent, absent, "file", false, true, false}},
        // A host without a scheme, as a relative reference has it.
        {"//host/a",
         {false, "file:////host/a", absent, "host", "//host/a", "file", true, true, false}},
        {"file:///srv/a.git",
         {false, "file:///srv/a.git", absent, "", "/srv/a.git", "file", false, true, false}},
        {"file://host/a.git",
         {false, "file://host/a.git", absent, "host", "/a.git", "file", true, true, false}},
        // URLs.
        {"ssh://git@host:22/~me/a.git",
         {false, "ssh://git@host:22/~me/a.git", "git", "host", "/~me/a.git", "ssh", true, false,
          true}},
        {"git+ssh://git@host/a.git",
         {false, "ssh://git@host/a.git", "git", "host", "/a.git", "ssh", true, false, true}},
        {"svn+ssh://me@host/a",
         {false, "ssh://me@host/a", "me", "host", "/a", "svn+ssh", true, false, true}},
        {"git://host/a.git",
         {false, "git://host/a.git", absent, "host", "/a.git", "git", true, true, false}},
        {"git://me@host/a.git",
         {false, "git://me@host/a.git", "me", "host", "/a.git", "git", true, true, false}},
        {"https://host/a.git",
         {false, "https://host/a.git", absent, "host", "/a.git", "https", true, false, false}},
        {"https://me:secret@host:8443/a.git",
         {false, "https://me:secret@host:8443/a.git", "me", "host", "/a.git", "https", true, false,
          true}},
        {"https://@host/a.git",
         {false, "https://@host/a.git", "", "host", "/a.git", "https", true, false, true}},
        {"http://a%40b@h%6Fst/%61",
         {false, "http://a%40b@h%6Fst/%61", "a@b", "host", "/a", "http", true, false, true}},
        {"https://[2001:db8::1]:443/a",
         {false, "https://[2001:db8::1]:443/a", absent, "[2001:db8::1]", "/a", "https", true, false,
          false}},
        {"https://host", {false, "https://host", absent, "host", "", "https", false, false, false}},
        {"https:///a", {false, "https:///a", absent, "", "/a", "https", false, false, false}},
        {"ftp://host/a", {false, "ftp://host/a", absent, "host", "/a", "ftp", true, false, false}},
        {"ftps://h/a", {false, "ftps://h/a", absent, "h", "/a", "ftps", true, false, false}},
        {"svn://host/a", {false, "svn://host/a", absent, "host", "/a", "svn", false, false, false}},
        {"HTTPS://host/a",
         {false, "HTTPS://host/a", absent, "host", "/a", "HTTPS", false, false, false}},
        {"ext::sh -c x",
         {false, "ext::sh -c x", absent, absent, ":sh -c x", "ext", false, false, false}},
        {"--upload-pack=x", {false, absent, absent, absent, absent, "file", false, true, false}},
        {"-oProxyCommand=x:abc",
         {true, "ssh://-oProxyCommand=x/abc", absent, "-oProxyCommand=x", "/abc", "ssh", true,
          false, false}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(answersOf(row.address), row.answers) << row.address;
}

// Every scheme with every host, port and path, whose answers follow from what it is made of.
TEST(RVGitURLTest, AnswersForAddressesThatAreMadeOfParts) {
    int number = 0;
    for (const std::string scheme : {"ssh", "git+ssh", "svn+ssh", "git", "http", "https", "ftp",
                                     "ftps", "file", "svn", "rsync"})
        for (const Text& user : {Text(), Text("me"), Text("a%40b"), Text("a@b"), Text("me:x")})
            for (const std::string host : {"host", "127.0.0.1", "[::1]"})
                for (const std::string port : {"", ":8022"})
                    for (const std::string path : {"", "/", "/a.git", "/~/a%20b"}) {
                        const std::string address =
                            scheme + "://" + (user ? *user + "@" : "") + host + port + path;
                        const bool isSSH = scheme.ends_with("ssh");
                        const bool isFile = scheme == "file";
                        const bool isGits = scheme != "svn" && scheme != "rsync";
                        const bool isAnonymous = scheme == "git" || isFile;
                        Answers expected;
                        expected.gitURLString =
                            scheme.find('+') == std::string::npos ? address : address.substr(4);
                        expected.username = !user              ? user
                                            : *user == "a%40b" ? "a@b"
                                            : *user == "me:x"  ? "me"
                                                               : *user;
                        expected.hostname = host;
                        expected.path = path == "/~/a%20b" ? "/~/a b" : path;
                        expected.protocol = scheme == "git+ssh" ? "ssh" : scheme;
                        expected.isValid = isGits && !path.empty();
                        expected.isAnonymous = isAnonymous;
                        expected.requiresAuthentication = user && !isAnonymous;
                        EXPECT_EQ(answersOf(address), expected) << address;
                        const RVURL url(address);
                        EXPECT_EQ(isSSHProtocol(url), isSSH) << address;
                        EXPECT_EQ(isSVNSSHProtocol(url), scheme == "svn+ssh") << address;
                        EXPECT_EQ(isFileProtocol(url), isFile) << address;
                        EXPECT_EQ(isGitProtocol(url), scheme == "git") << address;
                        EXPECT_EQ(isHTTPProtocol(url), scheme == "http") << address;
                        EXPECT_EQ(isHTTPSProtocol(url), scheme == "https") << address;
                        EXPECT_EQ(isFTPProtocol(url), scheme == "ftp") << address;
                        EXPECT_EQ(isFTPSProtocol(url), scheme == "ftps") << address;
                        EXPECT_EQ(isValidGitURLProtocol(url), isGits) << address;
                        EXPECT_EQ(textOf(address), address) << address;
                        ++number;
                    }
    EXPECT_GT(number, 300);
}

TEST(RVGitURLTest, AShortFormIsOfTheSSHAndWithoutASchemeOfTheFileProtocolToo) {
    EXPECT_TRUE(isSSHProtocol(RVURL("git@host:abc")));
    EXPECT_TRUE(isFileProtocol(RVURL("git@host:abc")));
    EXPECT_TRUE(isSSHProtocol(RVURL("host:abc")));
    EXPECT_FALSE(isFileProtocol(RVURL("host:abc")));
    EXPECT_TRUE(isFileProtocol(RVURL("/a")));
}

TEST(RVGitURLTest, URLFromText) {
    EXPECT_EQ(textOf(absent), absent);
    EXPECT_EQ(textOf("./a"), absent);
    EXPECT_EQ(textOf("../a"), absent);
    EXPECT_EQ(textOf(".a"), absent);
    EXPECT_EQ(textOf(""), "");
    EXPECT_EQ(textOf("/srv/a.git"), "/srv/a.git");
    EXPECT_EQ(textOf("/srv/my repository/ä%"), "file:///srv/my%20repository/%C3%A4%25");
    EXPECT_EQ(gitURLPath(*URLWithGitURLString("/srv/my repository/ä%")), "/srv/my repository/ä%");
    EXPECT_EQ(textOf("git@host:team/a.git"), "git@host:team/a.git");
    EXPECT_EQ(textOf("https://host/ä"), "https://host/ä");
}

TEST(RVGitURLTest, TextThatIsNoURL) {
    for (const char* text :
         {"https://host/a b", "git@host:a b", "srv/a b", "https://host/100%", "https://host/%zz",
          "https://host/%4", "https://host/\ta", "https://host/a\nhost=evil", "/a\n", "/a\x7F",
          "https://host/\xFF", "https://host/<a>", "C:\\repo", "https://h/a\"b", "https://h/a^b",
          "https://h/{a}", "https://h/a|b", "https://h/a`b`", " https://host/a"})
        EXPECT_EQ(textOf(text), absent) << text;
    EXPECT_EQ(textOf(std::string("https://host/a\0b", 16)), absent);
    // What is a path with a blank is encoded, whatever else it holds.
    EXPECT_EQ(textOf("/a b\nc"), "file:///a%20b%0Ac");
}

TEST(RVGitURLTest, AnyBytesHaveAnswersThatFitTogether) {
    std::mt19937 random(8);
    const std::string alphabet = "ag:/@?#%[]4.+ \n\xC3\xA4\xFF";
    const std::string starts[] = {"", "ssh://", "git+ssh://", "svn+ssh:", "file:", "/", "a@b:"};
    for (int count = 0; count < 50000; ++count) {
        std::string text = starts[random() % std::size(starts)];
        for (auto length = random() % 10; length > 0; --length)
            text += alphabet[random() % alphabet.size()];
        const auto answers = answersOf(text);
        const RVURL url(text);
        EXPECT_EQ(answers.gitURLString.has_value(), answers.path.has_value()) << text;
        EXPECT_EQ(answers.gitURLString.has_value(),
                  url.scheme() || answers.isSCPSyntax || isAbsolutePath(text))
            << text;
        if (answers.isValid) {
            EXPECT_TRUE(answers.hostname && !answers.hostname->empty()) << text;
            EXPECT_TRUE(answers.path && !answers.path->empty()) << text;
        }
        if (answers.requiresAuthentication) {
            EXPECT_TRUE(answers.username) << text;
        }
        if (const auto made = URLWithGitURLString(text)) {
            EXPECT_EQ(made->absoluteString().find_first_of(" \n\xFF"), std::string::npos) << text;
        }
    }
}

}  // namespace
