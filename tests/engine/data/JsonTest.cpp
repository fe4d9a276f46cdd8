/*
 * Pins down the JSON layer from both ends: text read into records and written back, single
 * numbers, parsing alone, and three ways of treating a bad field. Read fails as a whole, with an
 * error that names the place. ReadEach takes a parsed tree, fills what it can in an existing
 * record and collects one problem per bad field. ReadConfig does the same from text, starting from
 * defaults and sending the problems to the log. The field order of the records in TestRecords.h
 * decides both the written text and the order of the problems.
 */
#include "engine/data/Json.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/TestRecords.h"

namespace {

using namespace test_records;
using engine::json::Json;
using engine::json::Match;

TEST(JsonRecords, StoredProgressListRoundTripsByteForByte) {
    // The last check compares text, so this must stay without spaces and in the record's own field
    // order; moving a key would fail the test even with the same values. It also fixes that an
    // enum is stored as its number, an empty optional as null and a whole float with its ".0".
    const std::string stored =
        R"([{"index":0,"id":"jigsaw_001","side":{"X":6,"Y":8},"isRotate":false,"progress":35,)"
        R"("totalSpend":412.5,"data":[{"Index":0,"Status":2,"BoradPosition":null,"RotateIndex":-1,)"
        R"("Group":3},{"Index":1,"Status":1,"BoradPosition":[1.25,-0.1,0.0],"RotateIndex":2,)"
        R"("Group":0}]},{"index":11,"id":"jigsaw_012","side":{"X":6,"Y":8},"isRotate":false,)"
        R"("progress":0,"totalSpend":0.1,"data":null}])";

    auto records = engine::json::Read<std::vector<ProgressRecord>>(stored);
    ASSERT_TRUE(records.Ok()) << records.Error();
    ASSERT_EQ(records->size(), 2u);
    const ProgressRecord& first = (*records)[0];
    EXPECT_EQ(first.id, "jigsaw_001");
    EXPECT_EQ(first.side.Y, 8);
    EXPECT_FLOAT_EQ(first.totalSpend, 412.5f);
    ASSERT_TRUE(first.data.has_value());
    EXPECT_EQ((*first.data)[0].Status, ClipStatus::Complete);
    EXPECT_FALSE((*first.data)[0].BoradPosition.has_value());
    EXPECT_FLOAT_EQ((*(*first.data)[1].BoradPosition)[1], -0.1f);
    EXPECT_FALSE((*records)[1].data.has_value());

    // The floats have to be written from single precision: 0.1f widened to double first would come
    // out as 0.10000000149011612 instead of 0.1.
    EXPECT_EQ(engine::json::Write(*records), stored);
}

TEST(JsonRecords, FloatsWriteInTheirShortestForm) {
    // A whole value keeps ".0", and very small or large ones switch to an exponent. 3.4028235e38
    // is the largest finite float, and 16777216 is 2 to the 24th, the point after which a float
    // can no longer hold every integer.
    const std::pair<float, const char*> cases[] = {
        {0.5f, "0.5"},
        {1.0f, "1.0"},
        {0.0f, "0.0"},
        {412.5f, "412.5"},
        {0.1f, "0.1"},
        {-2.75f, "-2.75"},
        {1e-5f, "1e-05"},
        {3.4028235e38f, "3.4028235e+38"},
        {16777216.0f, "16777216.0"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(engine::json::Dump(engine::json::Float(value)), text) << value;
        // and the text reads back as the same float
        auto back = engine::json::Read<float>(text);
        ASSERT_TRUE(back.Ok()) << text;
        EXPECT_EQ(*back, value) << text;
    }
    // JSON cannot express infinity, so it becomes null. It is checked outside the loop because it
    // cannot come back as the same float.
    EXPECT_EQ(engine::json::Dump(engine::json::Float(std::numeric_limits<float>::infinity())),
              "null");
}

TEST(JsonRecords, NumbersReadInAnyFormWhereTheValueFits) {
    struct Case {
        const char* text;
        std::optional<int> asInt;  // none: reading an int fails
        std::optional<float> asFloat;
    };
    // The value decides, not the spelling: 3.5e1 is 35 and fits an int, while 35.5 has a fraction.
    // 2147483648 is one past the largest int, yet -2147483648 is exactly the smallest. 1e300 is
    // beyond float range too, so both reads fail. Strings and booleans are not converted.
    const Case cases[] = {
        {"35", 35, 35.0f},
        {"35.0", 35, 35.0f},
        {"3.5e1", 35, 35.0f},
        {"-1", -1, -1.0f},
        {"35.5", std::nullopt, 35.5f},
        {"2147483648", std::nullopt, 2147483648.0f},
        {"-2147483648", -2147483648, -2147483648.0f},
        {"1e300", std::nullopt, std::nullopt},
        {"\"35\"", std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        auto i = engine::json::Read<int>(c.text);
        // Success is compared first and the value only when both sides have one, so a mismatch is
        // reported with its text and an empty result is not dereferenced.
        EXPECT_EQ(i.Ok(), c.asInt.has_value()) << c.text;
        if (i.Ok() && c.asInt) {
            EXPECT_EQ(*i, *c.asInt) << c.text;
        }
        auto f = engine::json::Read<float>(c.text);
        EXPECT_EQ(f.Ok(), c.asFloat.has_value()) << c.text;
        if (f.Ok() && c.asFloat) {
            EXPECT_EQ(*f, *c.asFloat) << c.text;
        }
    }
    // This needs more than 32 bits, and its last digits would be lost on the way through a float.
    // The uint8_t check below covers the lower bound of an unsigned type.
    auto big = engine::json::Read<int64_t>("1700000000123");
    ASSERT_TRUE(big.Ok());
    EXPECT_EQ(*big, 1700000000123);
    EXPECT_FALSE(engine::json::Read<uint8_t>("-1").Ok());
}

TEST(JsonRecords, ServerFieldsMatchIgnoringLetterCase) {
    // Three keys differ from the record's names only in case, "unknown" matches no field and is
    // passed over, and 1.7e12 counts as an integer because it has no fraction.
    const std::string response =
        R"({"ID":"a1","PreviewImage":"http://h/p.jpg","CHAPTERIDINT":7,"unknown":[1,2],)"
        R"("modifytime":1.7e12})";
    auto loose = engine::json::Read<CatalogueEntry>(response, Match::IgnoreCase);
    ASSERT_TRUE(loose.Ok()) << loose.Error();
    EXPECT_EQ(loose->id, "a1");
    EXPECT_EQ(loose->previewImage, "http://h/p.jpg");
    EXPECT_EQ(loose->chapterIdInt, 7);
    EXPECT_EQ(loose->modifyTime, 1700000000000);

    // Stored records match exactly: mis-cased fields count as missing and keep their defaults.
    auto exact = engine::json::Read<CatalogueEntry>(response);
    ASSERT_TRUE(exact.Ok());
    EXPECT_EQ(exact->id, "");
    EXPECT_EQ(exact->chapterIdInt, 0);

    // An exact spelling wins over an earlier differently cased one.
    auto both =
        engine::json::Read<CatalogueEntry>(R"({"ID":"upper","id":"exact"})", Match::IgnoreCase);
    EXPECT_EQ(both->id, "exact");
}

TEST(JsonRecords, MissingAndNullFieldsKeepDefaults) {
    auto clip = engine::json::Read<ClipRecord>(R"({"Index":4,"Group":null})");
    ASSERT_TRUE(clip.Ok());
    EXPECT_EQ(clip->Index, 4);
    // -1 comes from the record's initialiser, so a field absent from the text keeps its declared
    // default instead of being zeroed. Group, given as null, is treated the same way.
    EXPECT_EQ(clip->RotateIndex, -1);
    EXPECT_EQ(clip->Group, 0);
    EXPECT_FALSE(clip->BoradPosition.has_value());
    // Null is also accepted for a whole list and gives an empty one, not an error.
    auto list = engine::json::Read<std::vector<int>>("null");
    ASSERT_TRUE(list.Ok());
    EXPECT_TRUE(list->empty());
}

TEST(JsonRecords, BadTextIsAnErrorValue) {
    // The brackets balance, so this is well-formed JSON and only a limit on nesting can refuse it.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    const std::string cases[] = {"", "{", "[1,]", "{} x", "NaN", "{\"a\" 1}", deep, "\"\\u12\""};
    for (const std::string& text : cases) {
        auto parsed = engine::json::Parse(text);
        EXPECT_FALSE(parsed.Ok()) << text.substr(0, 20);
        EXPECT_FALSE(parsed.Error().empty());
    }
    // Brackets inside strings do not count as nesting.
    EXPECT_TRUE(engine::json::Parse("\"" + std::string(5000, '[') + "\"").Ok());
}

TEST(JsonRecords, WrongKindsNameTheirPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The path grows on the way down, with fields joined by dots and elements in brackets: the
    // second element's Status gives data[1].Status. At the top there is no path, so the message
    // says "value". The texts are searched for within the error, which may hold more around them.
    const Case cases[] = {
        {R"({"index":0,"data":[{"Index":0},{"Status":"2"}]})",
         "data[1].Status: expected an integer, got string"},
        {R"({"side":{"X":6.5}})", "side.X: expected an integer, got a fraction"},
        {R"({"data":[{"BoradPosition":[1,2]}]})", "data[0].BoradPosition: expected an array of 3"},
        {R"([1])", "value: expected an object, got array"},
        {R"({"isRotate":1})", "isRotate: expected true or false"},
    };
    for (const Case& c : cases) {
        auto r = engine::json::Read<ProgressRecord>(c.text);
        ASSERT_FALSE(r.Ok()) << c.text;
        EXPECT_NE(r.Error().find(c.error), std::string::npos) << r.Error();
    }
}

TEST(JsonRecords, ReadingEachKeepsEverythingButTheBadFields) {
    const auto parsed = engine::json::Parse(
        R"({"index":4,"id":7,"side":{"X":"6","Y":9},"progress":35,"totalSpend":1e300,)"
        R"("data":[{"Index":0,"Status":"2","Group":3},5,{"Index":2,"BoradPosition":[1,2]}]})");
    ASSERT_TRUE(parsed.Ok());
    ProgressRecord record;
    record.id = "kept";
    // Starting values that tell the outcomes apart: X arrives as a string and must stay 6, while Y
    // must change from 8 to 9.
    record.side = {6, 8};
    std::vector<std::string> problems;
    EXPECT_TRUE(engine::json::ReadEach(*parsed, record, problems));
    EXPECT_EQ(record.index, 4);
    EXPECT_EQ(record.id, "kept") << "a bad field keeps the value it had";
    EXPECT_EQ(record.side.X, 6);
    EXPECT_EQ(record.side.Y, 9);
    EXPECT_EQ(record.progress, 35);
    EXPECT_EQ(record.totalSpend, 0);
    ASSERT_TRUE(record.data.has_value());
    // The bare 5 at place 1 leaves a default record there. Dropping it would move the element with
    // Index 2 down to place 1, and positions would no longer match the text.
    ASSERT_EQ(record.data->size(), 3u) << "elements keep their places";
    EXPECT_EQ((*record.data)[0].Status, ClipStatus::Scroll);
    EXPECT_EQ((*record.data)[0].Group, 3);
    EXPECT_EQ((*record.data)[2].Index, 2);
    EXPECT_FALSE((*record.data)[2].BoradPosition.has_value());
    const std::vector<std::string> expected = {
        "JSON id: expected a string, got an integer",
        "JSON side.X: expected an integer, got string",
        "JSON totalSpend: expected a number in float range, got a fraction",
        "JSON data[0].Status: expected an integer, got string",
        "JSON data[1]: expected an object, got an integer",
        "JSON data[2].BoradPosition: expected an array of 3, got array",
    };
    // The whole list is compared, so a repeated, missing or reordered message fails as well.
    EXPECT_EQ(problems, expected);

    // Cleared so that the count below covers the second call alone. That call returns false
    // because the value is not an object at all, whereas six bad fields above still gave true.
    problems.clear();
    EXPECT_FALSE(engine::json::ReadEach(engine::json::Json::array(), record, problems));
    EXPECT_EQ(record.index, 4) << "a value of the wrong kind changes nothing";
    EXPECT_EQ(problems.size(), 1u);
}

TEST(JsonRecords, ConfigurationKeepsTheDefaultOfEachBadFieldAndReadsTheRest) {
    struct Case {
        const char* text;
        std::vector<const char*> warnings;  // one line each, in this order
        std::function<bool(const ProgressRecord&)> read;
    };
    // Warnings follow the record's field order, not the text's: in the third case data is written
    // first, but totalSpend, at 1e39 beyond float range, is reported first. The first case puts id
    // after the fault to show that reading goes on. Text of the wrong kind, or that does not
    // parse, gives one warning and a default record.
    const Case cases[] = {
        {R"({"index":3,"data":[{"Index":1},{"Index":2,"Status":"2","Group":4}],"id":"j"})",
         {"cfg: JSON data[1].Status: expected an integer, got string; using the default"},
         [](const ProgressRecord& r) {
             return r.index == 3 && r.id == "j" && r.data->size() == 2 && (*r.data)[1].Index == 2 &&
                    (*r.data)[1].Status == test_records::ClipStatus::Scroll &&
                    (*r.data)[1].Group == 4;
         }},
        {R"({"index":2147483648,"side":{"X":6.5,"Y":2},"isRotate":1,"progress":7})",
         {"JSON index: expected an integer in range", "JSON side.X: expected an integer",
          "JSON isRotate: expected true or false"},
         [](const ProgressRecord& r) {
             return r.index == 0 && r.side.X == 0 && r.side.Y == 2 && !r.isRotate &&
                    r.progress == 7;
         }},
        {R"({"data":[{"BoradPosition":[1,2],"Group":3}],"totalSpend":1e39})",
         {"JSON totalSpend: expected a number in float range",
          "JSON data[0].BoradPosition: expected an array of 3"},
         [](const ProgressRecord& r) {
             return !(*r.data)[0].BoradPosition && (*r.data)[0].Group == 3 && r.totalSpend == 0;
         }},
        {R"([1])",
         {"cfg: JSON value: expected an object, got array; using the default"},
         [](const ProgressRecord& r) { return r.index == 0 && !r.data; }},
        {R"({"index":)",
         {"cfg: JSON does not parse"},
         [](const ProgressRecord& r) { return r.index == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Made anew for each case and before the read, so the line count below belongs to this
        // case only.
        engine::Log::Capture log;
        ProgressRecord r = engine::json::ReadConfig<ProgressRecord>(c.text, "cfg");
        EXPECT_TRUE(c.read(r));
        // This has to stop the test on a mismatch, because the loop below indexes the log by the
        // number of expected warnings.
        ASSERT_EQ(log.Lines().size(), c.warnings.size());
        for (size_t i = 0; i < c.warnings.size(); ++i)
            EXPECT_NE(log.Lines()[i].find(c.warnings[i]), std::string::npos) << log.Lines()[i];
    }
}

TEST(JsonRecords, DumpNeverThrowsOnBadUtf8) {
    Json j = Json::object();
    // Neither 0xff nor 0xfe can occur in UTF-8, so each is replaced on its own by U+FFFD, whose
    // three bytes EF BF BD therefore appear twice.
    j["name"] = std::string("ab\xff\xfe");
    EXPECT_EQ(engine::json::Dump(j), "{\"name\":\"ab\xEF\xBF\xBD\xEF\xBF\xBD\"}");
}

}  // namespace
