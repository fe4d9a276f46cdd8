// JSON readers on arbitrary text: never crash, never throw, and whatever reads as a record
// writes out as text that reads back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Json.h"
#include "engine/data/TestRecords.h"

namespace {

template <class T>
void ReadWriteRead(std::string_view text, engine::json::Match match) {
    auto first = engine::json::Read<T>(text, match);
    if (!first) return;
    std::string written = engine::json::Write(*first);
    auto second = engine::json::Read<T>(written);
    if (!second || engine::json::Write(*second) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    using engine::json::Match;
    ReadWriteRead<std::vector<test_records::ProgressRecord>>(text, Match::Exact);
    ReadWriteRead<test_records::CatalogueResponse>(text, Match::IgnoreCase);
    if (auto any = engine::json::Parse(text)) {
        // Whatever reading field by field keeps is a record that writes and reads back whole.
        std::vector<test_records::ProgressRecord> each;
        std::vector<std::string> problems;
        engine::json::ReadEach(*any, each, problems);
        std::string written = engine::json::Write(each);
        auto back = engine::json::Read<std::vector<test_records::ProgressRecord>>(written);
        if (!back || engine::json::Write(*back) != written) std::abort();

        std::string dumped = engine::json::Dump(*any);
        if (!engine::json::Parse(dumped)) std::abort();
        for (const char* key : {"status", "data", "INDEX"})
            if (const auto* v = engine::json::Find(*any, key, Match::IgnoreCase)) {
                (void)engine::json::ToInt(*v);
                (void)engine::json::ToDouble(*v);
            }
    }
    return 0;
}
