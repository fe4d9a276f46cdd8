// The content client's pure parts: API URLs, the catalogue scrambling, accepted URL schemes and
// reading the catalogue response.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/MainThreadDispatcher.h"
#include "engine/net/HttpClient.h"
#include "jigsaw/content/DataDecrypt.h"
#include "jigsaw/content/JigsawChapterListHandler.h"
#include "jigsaw/content/UrlLocator.h"

namespace {

using ZEPT::DataDecrypt;
using ZEPT::UrlLocator;

// Checks how the content client builds and filters URLs, scrambles bytes and reads a catalogue,
// all on strings held in the test, with no request sent. The scrambling tests use this key
// directly, and the parsing fixture passes it into the context its handler needs. Parsing is given
// plain JSON, so it is tested apart from the scrambling.
const std::string kKey = "Pz7#kQ2!vR9@mW4$tY6%bN1^cX8&dL3*fH5(gJ0)sA-eU+iO=r";

// The base address ends in a slash, yet the result has a single one before "api". Parameter values
// are joined as given: "x y" keeps its space.
TEST(ContentUrl, CatalogueUrlCarriesRegionVersionPlatformAndDevice) {
    UrlLocator urls("https://content.pipsaw.example/", "1.2.0", "ABC");
    // An empty list is not the same as no list: it still puts the "?" after the path.
    EXPECT_EQ(urls.CreateUrl("listChapters", std::vector<ZEPT::UrlParameter>{}),
              "https://content.pipsaw.example/api/tarrow/"
              "listChapters?region=BR&appVersion=1.2.0&platform=android&uid=ABC");
    // Parameters end in "&" each; without a list nothing separates path and fixed parameters.
    EXPECT_EQ(urls.CreateUrl("p", std::vector<ZEPT::UrlParameter>{{"a", "1"}, {"b", "x y"}}),
              "https://content.pipsaw.example/api/tarrow/"
              "p?a=1&b=x y&region=BR&appVersion=1.2.0&platform=android&uid=ABC");
    EXPECT_EQ(urls.CreateUrl("p", std::nullopt),
              "https://content.pipsaw.example/api/tarrow/"
              "pregion=BR&appVersion=1.2.0&platform=android&uid=ABC");
}

// The scheme is matched in any case and a port may follow the host. Plain http needs the whole
// host to be a loopback name or address, so a longer host that merely begins with one is refused,
// as is https without a host.
TEST(ContentUrl, OnlyHttpsOrLoopbackHttpIsAccepted) {
    struct Case {
        const char* url;
        bool allowed;
    };
    for (const Case& c : std::vector<Case>{{"https://cdn.example/jigsaw_011", true},
                                           {"HTTPS://cdn.example/a", true},
                                           {"http://127.0.0.1:8080/jigsaw_011", true},
                                           {"http://localhost/a", true},
                                           {"http://[::1]:9/a", true},
                                           {"http://cdn.example/a", false},
                                           {"http://127.0.0.1.evil.example/a", false},
                                           {"http://localhost.evil.example/a", false},
                                           {"file:///etc/passwd", false},
                                           {"ftp://cdn.example/a", false},
                                           {"https://", false},
                                           {"", false}})
        EXPECT_EQ(UrlLocator::IsAllowedContentUrl(c.url), c.allowed) << c.url;
}

TEST(ContentScrambling, RoundTripsAndWrapsTheKeyAfterFiftyBytes) {
    DataDecrypt d(kKey);
    // The indices checked below hold only for a key of this length.
    ASSERT_EQ(kKey.size(), 50u);
    std::string text = R"({"status":0,"msg":"ok — ünïcode","data":{"list":[]}})";
    // Decrypt works in both directions: applied to plain text it scrambles, and applied again it
    // restores the text. The non-ASCII letters put bytes above 127 through the round trip.
    std::string scrambled = d.Decrypt(text);
    EXPECT_NE(scrambled, text);
    EXPECT_EQ(d.DecryptToString(scrambled), text);

    // Zero bytes come out as the key bytes applied to them, which makes the key's position
    // visible: byte 50 uses key byte 50 - 50 = 0, and byte 101 uses 101 - 100 = 1.
    std::string zeros(120, '\0');
    std::string key = d.Decrypt(zeros);
    EXPECT_EQ(key[49], kKey[49]);
    EXPECT_EQ(key[50], kKey[0]);
    EXPECT_EQ(key[101], kKey[1]);
}

TEST(ContentScrambling, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    DataDecrypt d(kKey);
    // Scrambled first so that DecryptToString gets these raw bytes back. 0xFF never occurs in
    // UTF-8 and 0xC3 lacks its second byte, so each becomes one U+FFFD, written EF BF BD.
    std::string garbage = d.Decrypt(std::string("ok\xff\xc3", 4));
    EXPECT_EQ(d.DecryptToString(garbage), "ok\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(d.DecryptToString(""), "");
}

// Builds a handler with just enough context to call Parse. The client and the dispatcher are
// declared before the context made from them, and the context before the handler that takes it.
class ChapterListParse : public ::testing::Test {
  protected:
    engine::HttpClient http;
    engine::MainThreadDispatcher dispatcher;
    ZEPT::JigsawContentContext context{http,
                                       dispatcher,
                                       ZEPT::FileUtils("", ""),
                                       UrlLocator("https://x.example", "1", "u"),
                                       DataDecrypt(kKey),
                                       engine::ImageLimits{}};
    ZEPT::JigsawChapterListHandler list{context};
};

TEST_F(ChapterListParse, ResponsesWithoutAUsableListGiveNoCatalogue) {
    // This list is usable in itself, so in the first case only the status of 1 can be the reason
    // for refusal.
    const char* kList = R"("data":{"list":[{"chapterIdInt":1,"androidAsset":"https://a/1"}]})";
    for (std::string text :
         {std::string(R"({"status":1,"msg":"maintenance",)") + kList + "}",
          std::string(R"({"status":0,"msg":"ok"})"), std::string(R"({"status":0,"data":{}})"),
          std::string("not json"), std::string(R"({"status":"zero"})"), std::string()}) {
        // One handler goes through all the cases; Parse reports each failure by returning false,
        // including text that is not JSON and a status of the wrong type.
        EXPECT_FALSE(list.Parse(text)) << text;
        EXPECT_FALSE(list.Data.has_value()) << text;
        EXPECT_TRUE(list.OrderedEntries().empty());
    }
}

TEST_F(ChapterListParse, FieldsMatchInAnyCaseAndALaterDuplicateReplacesTheEarlierInPlace) {
    ASSERT_TRUE(list.Parse(R"({"Status":0,"MSG":"ok","totalCnt":3,"shuffle":true,"extra":[1],
        "data":{"LIST":[
          {"chapterIdInt":2,"AndroidAsset":"https://a/2-old","previewimage":"https://p/2-old"},
          {"CHAPTERIDINT":1,"androidAsset":"https://a/1","modifyTime":1700000000123},
          {"chapterIdInt":2,"androidAsset":"https://a/2","id":"second"}]}})"));
    ASSERT_TRUE(list.Data.has_value());
    // Three entries with two different ids leave two.
    ASSERT_EQ(list.Data->size(), 2u);
    EXPECT_EQ(list.Data->at(2).androidAsset, "https://a/2");
    EXPECT_EQ(list.Data->at(2).id, "second");
    EXPECT_EQ(list.Data->at(2).previewImage, "");  // a missing field keeps its default
    // This value does not fit in 32 bits, so the field has to be wider.
    EXPECT_EQ(list.Data->at(1).modifyTime, 1700000000123);
    // The order is that of first appearance: id 2 keeps the first place with its later contents,
    // and the entries are not sorted by id.
    auto ordered = list.OrderedEntries();
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered[0].chapterIdInt, 2);
    EXPECT_EQ(ordered[0].androidAsset, "https://a/2");
    EXPECT_EQ(ordered[1].chapterIdInt, 1);
}

}  // namespace
