#include "RVGit/base/RVURL.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

TEST(RVURLTest, SplitsAllComponents) {
    const RVURL url("https://me:secret@example.org:8443/a/b.git?x=1&y#part");
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.user(), "me");
    EXPECT_EQ(url.password(), "secret");
    EXPECT_EQ(url.host(), "example.org");
    EXPECT_EQ(url.port(), 8443);
    EXPECT_EQ(url.path(), "/a/b.git");
    EXPECT_EQ(url.query(), "x=1&y");
    EXPECT_EQ(url.fragment(), "part");
    EXPECT_EQ(url.absoluteString(), "https://me:secret@example.org:8443/a/b.git?x=1&y#part");
}

TEST(RVURLTest, WhatIsMissingIsAbsent) {
    const RVURL url("ssh://example.org");
    EXPECT_EQ(url.user(), std::nullopt);
    EXPECT_EQ(url.password(), std::nullopt);
    EXPECT_EQ(url.port(), std::nullopt);
    EXPECT_EQ(url.path(), "");
    EXPECT_EQ(url.query(), std::nullopt);
    EXPECT_EQ(url.fragment(), std::nullopt);
}

TEST(RVURLTest, WhatIsEmptyIsNotAbsent) {
    const RVURL url("http://:@h:/?#");
    EXPECT_EQ(url.user(), "");
    EXPECT_EQ(url.password(), "");
    EXPECT_EQ(url.port(), std::nullopt);
    EXPECT_EQ(url.host(), "h");
    EXPECT_EQ(url.query(), "");
    EXPECT_EQ(url.fragment(), "");
    EXPECT_EQ(RVURL("file:///a").host(), "");
    EXPECT_EQ(RVURL("file:/a").host(), std::nullopt);
}

TEST(RVURLTest, WhatIsNoURLHasAPathAlone) {
    for (const std::string text :
         {"/a/b", "a b", "git@example.org:a/b.git", "1a:b", ":a", "../a"}) {
        const RVURL url(text);
        EXPECT_EQ(url.scheme(), std::nullopt) << text;
        EXPECT_EQ(url.host(), std::nullopt) << text;
        EXPECT_EQ(url.path(), text);
    }
    EXPECT_EQ(RVURL("").path(), "");
}

TEST(RVURLTest, SchemeEndsAtTheFirstColon) {
    EXPECT_EQ(RVURL("git+ssh://h/a").scheme(), "git+ssh");
    EXPECT_EQ(RVURL("host:a/b.git").scheme(), "host");
    EXPECT_EQ(RVURL("host:a/b.git").path(), "a/b.git");
    EXPECT_EQ(RVURL("http://h/a:b").scheme(), "http");
}

TEST(RVURLTest, UserNameMayHoldAnAtSign) {
    const RVURL url("https://me@example.com:p@ss:word@example.org/a");
    EXPECT_EQ(url.user(), "me@example.com");
    EXPECT_EQ(url.password(), "p@ss:word");
    EXPECT_EQ(url.host(), "example.org");
}

TEST(RVURLTest, AtSignInThePathIsNoUser) {
    const RVURL url("https://example.org/a@b");
    EXPECT_EQ(url.user(), std::nullopt);
    EXPECT_EQ(url.host(), "example.org");
}

TEST(RVURLTest, AuthorityEndsAtQueryAndFragment) {
    EXPECT_EQ(RVURL("https://good.example?@evil.example/").host(), "good.example");
    EXPECT_EQ(RVURL("https://good.example#@evil.example/").host(), "good.example");
    EXPECT_EQ(RVURL("https://h#a?b").query(), std::nullopt);
    EXPECT_EQ(RVURL("https://h#a?b").fragment(), "a?b");
}

TEST(RVURLTest, HostMayBeAnIPv6Address) {
    EXPECT_EQ(RVURL("ssh://[::1]:22/a").host(), "[::1]");
    EXPECT_EQ(RVURL("ssh://[::1]:22/a").port(), 22);
    EXPECT_EQ(RVURL("ssh://[fe80::1]/a").host(), "[fe80::1]");
    EXPECT_EQ(RVURL("ssh://[fe80::1]/a").port(), std::nullopt);
}

TEST(RVURLTest, PortIsANumberWithinItsRange) {
    EXPECT_EQ(RVURL("http://h:0").port(), 0);
    EXPECT_EQ(RVURL("http://h:65535").port(), 65535);
    EXPECT_EQ(RVURL("http://h:65536").port(), std::nullopt);
    EXPECT_EQ(RVURL("http://h:99999999999999999999").port(), std::nullopt);
    EXPECT_EQ(RVURL("http://h:8a").port(), std::nullopt);
    EXPECT_EQ(RVURL("http://h:8a").host(), "h:8a");
}

TEST(RVURLTest, DecodesPercentEscapes) {
    const RVURL url("http://us%40er:p%3Ass@ex%61mple/a%20b/%C3%bc?a%20b#c%20d");
    EXPECT_EQ(url.user(), "us@er");
    EXPECT_EQ(url.password(), "p:ss");
    EXPECT_EQ(url.host(), "example");
    EXPECT_EQ(url.path(), "/a b/ü");
    EXPECT_EQ(url.query(), "a%20b");
    EXPECT_EQ(url.fragment(), "c%20d");
}

TEST(RVURLTest, BrokenPercentEscapesStayAsTheyAre) {
    EXPECT_EQ(RVURL("/100%").path(), "/100%");
    EXPECT_EQ(RVURL("/100%2").path(), "/100%2");
    EXPECT_EQ(RVURL("/%zz%4g%41").path(), "/%zz%4gA");
    EXPECT_EQ(RVURL("/%%41").path(), "/%A");
}

TEST(RVURLTest, FileURLEncodesThePath) {
    const auto url = RVURL::fileURLWithPath("/a b/ü%#?;[x]");
    EXPECT_EQ(url.absoluteString(), "file:///a%20b/%C3%BC%25%23%3F;%5Bx%5D");
    EXPECT_EQ(url.path(), "/a b/ü%#?;[x]");
    EXPECT_TRUE(url.isFileURL());
    EXPECT_TRUE(RVURL("FILE:///a").isFileURL());
    EXPECT_FALSE(RVURL("/a").isFileURL());
    EXPECT_FALSE(RVURL("files:///a").isFileURL());
}

TEST(RVURLTest, FileURLOfAnyPathGivesThatPathBack) {
    std::mt19937 random(2);
    for (int count = 0; count < 500; ++count) {
        std::string path = "/";
        for (auto length = random() % 20; length > 0; --length)
            path += static_cast<char>(random() % 256);
        EXPECT_EQ(RVURL::fileURLWithPath(path).path(), path);
        EXPECT_EQ(RVURL::fileURLWithPath(path).host(), "");
    }
}

TEST(RVURLTest, FileURLOfARelativePathIsBelowTheCurrentDirectory) {
    const auto directory = std::filesystem::current_path().string();
    EXPECT_EQ(RVURL::fileURLWithPath("a b").path(), directory + "/a b");
}

TEST(RVURLTest, FileURLRelativeToABaseIsBelowIt) {
    const auto base = RVURL::fileURLWithPath("/work tree");
    EXPECT_EQ(RVURL::fileURLWithPath("a b/c", base).path(), "/work tree/a b/c");
    EXPECT_EQ(RVURL::fileURLWithPath("./../c", base).path(), "/c");
    EXPECT_EQ(RVURL::fileURLWithPath("/d", base).path(), "/d");
    EXPECT_EQ(RVURL::fileURLWithPath("~/d", base).path(), "/work tree/~/d");
    EXPECT_EQ(RVURL::fileURLWithPath(" a", base).path(), "/work tree/ a");
    EXPECT_EQ(RVURL::fileURLWithPath("a", RVURL::fileURLWithPath("/b/")).path(), "/b/a");
}

TEST(RVURLTest, DeletingTheLastComponentKeepsTheRest) {
    EXPECT_EQ(RVURL("http://h/a/b?q#f").URLByDeletingLastPathComponent().absoluteString(),
              "http://h/a?q#f");
    EXPECT_EQ(RVURL("http://h/a/").URLByDeletingLastPathComponent().absoluteString(), "http://h/");
    EXPECT_EQ(RVURL("http://h").URLByDeletingLastPathComponent().absoluteString(), "http://h");
    EXPECT_EQ(RVURL("").URLByDeletingLastPathComponent().absoluteString(), "");
    const auto url = RVURL::fileURLWithPath("/tree a/.git\n");
    EXPECT_EQ(url.URLByDeletingLastPathComponent().path(), "/tree a");
}

TEST(RVURLTest, AppendingAComponentEncodesIt) {
    EXPECT_EQ(RVURL("http://h/a/?q").URLByAppendingPathComponent("b c").absoluteString(),
              "http://h/a/b%20c?q");
    EXPECT_EQ(RVURL("http://h").URLByAppendingPathComponent("b/c").absoluteString(),
              "http://h/b/c");
    EXPECT_EQ(RVURL("file:///").URLByAppendingPathComponent("a%").path(), "/a%");
}

TEST(RVURLTest, KeychainURLHasOneFormForOneServer) {
    const auto normalized = [](const char* text) {
        return normalizedKeychainURL(RVURL(text)).absoluteString();
    };
    EXPECT_EQ(normalized("HTTPS://me:secret@Example.ORG:443/Team/Repo.git/?q#f"),
              "https://example.org:443/Team/Repo.git/");
    EXPECT_EQ(normalized("http://h:80/"), "http://h:80/");
    EXPECT_EQ(normalized("http://h"), "http://h");
    EXPECT_EQ(normalized("http://a@b@h/"), "http://h/");
    EXPECT_EQ(normalized("https://h:8443/a//"), "https://h:8443/a//");
    EXPECT_EQ(normalized("https://h:/a"), "https://h/a");
    EXPECT_EQ(normalized("https://[FE80::1]:443/a"), "https://[fe80::1]:443/a");
    EXPECT_EQ(normalized("https://h/a%20b"), "https://h/a%20b");
    EXPECT_EQ(normalized("/a/b/"), "/a/b/");
    EXPECT_EQ(normalized(""), "");
}

TEST(RVURLTest, KeychainURLIsItsOwnNormalForm) {
    for (const char* text : {"HTTPS://me@Example.ORG:443/A/", "x:", "//H:80//", "http://", "a b"}) {
        const auto once = normalizedKeychainURL(RVURL(text));
        EXPECT_EQ(normalizedKeychainURL(once), once) << text;
    }
}

TEST(RVURLTest, AnyBytesAreTakenApartWithinTheirBounds) {
    std::mt19937 random(3);
    const std::string alphabet = "a:/@?#%[]1.\xFF";
    for (int count = 0; count < 20000; ++count) {
        std::string text;
        for (auto length = random() % 12; length > 0; --length)
            text += alphabet[random() % alphabet.size()];
        const RVURL url(text);
        EXPECT_LE(url.path().size(), text.size());
        EXPECT_LE(url.host().value_or("").size(), text.size());
        EXPECT_LE(url.URLByDeletingLastPathComponent().absoluteString().size(), text.size());
        EXPECT_TRUE(url.URLByAppendingPathComponent("zz").path().ends_with("zz")) << text;
        const auto normalized = normalizedKeychainURL(url);
        EXPECT_EQ(normalized.user(), std::nullopt) << text;
        EXPECT_EQ(normalized.query(), std::nullopt) << text;
        EXPECT_EQ(normalized.fragment(), std::nullopt) << text;
    }
}

}  // namespace
