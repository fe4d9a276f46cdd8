/*
 * Turns the text of a scenario into a Scenario, or into one message and the index of the faulty
 * step. ParseScenario checks the top-level keys, the seed and the store, then hands each list
 * entry to ParseStep. That finds the action key first, because the action decides which other keys
 * and values are allowed. Parsing stops at the first fault and the caller gets no partial
 * scenario.
 */
#include "Scenario.h"

#include <array>

#include "GameView.h"
#include "JigsawSteps.h"
#include "MenuSteps.h"

namespace sim {
namespace {

using engine::json::Json;

// The actions whose values are checked in this file. A name added here also needs a branch in
// ParseStep, or it ends in the last one and accepts only true, and one in the runner's Perform, or
// it does nothing.
constexpr std::array<const char*, 10> kOps = {"start", "tap",   "place",  "release_at", "wait",
                                              "press", "pause", "resume", "quit",       "kill"};

bool IsOp(const std::string& key) {
    for (const char* op : kOps)
        if (key == op) return true;
    return IsJigsawOp(key) || IsMenuOp(key);
}

// Checks the range before narrowing, so 3000000000 gives nullopt instead of a wrapped int.
std::optional<int> Int(const Json& v) {
    auto i = engine::json::ToInt(v);
    if (!i || *i < INT32_MIN || *i > INT32_MAX) return std::nullopt;
    return static_cast<int>(*i);
}

// Parses one step; an empty text when it is fine.
std::string ParseStep(const Json& s, Step& step) {
    if (!s.is_object()) return "a step is an object";
    // Looks only for action keys, passing over the others until the action is known. A second
    // action is refused: {"tap": 1, "wait": 2} is an error, not two steps. The step must come in
    // with an empty op, or its first action would count as the second.
    for (const auto& [key, value] : s.items()) {
        if (!IsOp(key)) continue;
        if (!step.op.empty()) return "a step has one action, not " + step.op + " and " + key;
        step.op = key;
    }
    if (step.op.empty()) return "a step names no known action";
    // These return before the key check below, so extra keys in jigsaw and menu steps are left to
    // their own parsers.
    if (IsJigsawOp(step.op)) return ParseJigsawStep(s, step);
    if (IsMenuOp(step.op)) return ParseMenuStep(s, step);
    // Only place may carry more than its action key: {"place": [3, 4], "turns": 1} passes, {"tap":
    // 2, "turns": 1} does not.
    for (const auto& [key, value] : s.items()) {
        const bool placeKey = step.op == "place" && (key == "turns" || key == "next");
        if (key != step.op && !placeKey)
            return "unknown key \"" + key + "\" in a " + step.op + " step";
    }
    const Json& v = s.at(step.op);
    if (step.op == "tap") {
        auto n = Int(v);
        if (!n || *n < 0) return "tap takes a count of taps";
        step.count = *n;
    } else if (step.op == "place") {
        // The order of the tests matters: the elements are read only once the value is known to be
        // an array of two.
        if (!v.is_array() || v.size() != 2 || !Int(v[0]) || !Int(v[1]))
            return "place takes a cell [X, Y]";
        step.x = *Int(v[0]);
        step.y = *Int(v[1]);
        // Without this key the count stays 0 and the piece is placed unturned.
        if (const Json* turns = engine::json::Find(s, "turns")) {
            auto n = Int(*turns);
            if (!n || *n < 0) return "turns is a count of taps";
            step.count = *n;
        }
        // A missing key leaves `next` unset, while an empty list is an error. The group is stored
        // only after each number has passed.
        if (const Json* next = engine::json::Find(s, "next")) {
            if (!next->is_array() || next->empty() || next->size() > 2)
                return "next is a group of one or two numbers";
            std::vector<int> group;
            for (const Json& n : *next) {
                auto d = Int(n);
                if (!d || *d < 1 || *d > 10) return "next holds die numbers 1 to 10";
                group.push_back(*d);
            }
            step.next = group;
        }
    } else if (step.op == "release_at") {
        // World points may have fractions, so any number will do here, unlike the whole cells of
        // place.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return "release_at takes a world point [WX, WY]";
        step.wx = v[0].get<float>();
        step.wy = v[1].get<float>();
    } else if (step.op == "wait") {
        // Both ends are allowed, and the limits are tested as double before the value is narrowed
        // to float.
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 3600)
            return "wait takes seconds (0 to 3600)";
        step.seconds = v.get<float>();
    } else if (step.op == "press") {
        // The lambda runs only on failure and joins the known names with commas, so the message
        // lists what would have been accepted.
        if (!v.is_string() || !IsButtonName(v.get<std::string>()))
            return "press takes a button name (" + [] {
                std::string all;
                for (auto& n : ButtonNames()) all += (all.empty() ? "" : ", ") + n;
                return all;
            }() + ")";
        step.name = v.get<std::string>();
    } else if (!v.is_boolean() || !v.get<bool>()) {
        // The actions without a parameter end here: start, pause, resume, quit and kill. {"quit":
        // false} is refused rather than taken as a step to skip.
        return step.op + " takes true";
    }
    return {};
}

}  // namespace

std::optional<Scenario> ParseScenario(const std::string& text, std::string& error, int& errorStep) {
    errorStep = -1;
    auto parsed = engine::json::Parse(text);
    if (!parsed) {
        error = "the scenario is not JSON: " + parsed.Error();
        return std::nullopt;
    }
    const Json& root = *parsed;
    if (!root.is_object()) {
        error = "the scenario is an object with seed, store and steps";
        return std::nullopt;
    }
    Scenario scenario;
    for (const auto& [key, value] : root.items())
        if (key != "seed" && key != "store" && key != "steps") {
            error = "unknown key \"" + key + "\" in the scenario";
            return std::nullopt;
        }
    if (const Json* seed = engine::json::Find(root, "seed")) {
        // Not the local Int, so a seed may be larger than 2147483647. Negative numbers are refused
        // before the cast, which would turn -1 into a huge unsigned value.
        auto n = engine::json::ToInt(*seed);
        if (!n || *n < 0) {
            error = "seed is a whole number of 0 or more";
            return std::nullopt;
        }
        scenario.seed = static_cast<uint64_t>(*n);
    }
    if (const Json* store = engine::json::Find(root, "store")) {
        if (!store->is_object()) {
            error = "store is an object of keys and values";
            return std::nullopt;
        }
        for (const auto& [key, value] : store->items())
            if (key.empty() || value.is_null()) {
                error = "store key \"" + key + "\" needs a name and a value";
                return std::nullopt;
            }
        scenario.store = *store;
    }
    const Json* steps = engine::json::Find(root, "steps");
    // The list is required but may be empty; the run then prints just the final store.
    if (!steps || !steps->is_array()) {
        error = "steps is a list of steps";
        return std::nullopt;
    }
    for (size_t i = 0; i < steps->size(); ++i) {
        // A fresh Step for each entry, since ParseStep relies on the empty op and on the defaults
        // of fields it does not set.
        Step step;
        if (auto why = ParseStep((*steps)[i], step); !why.empty()) {
            error = why;
            errorStep = static_cast<int>(i);
            return std::nullopt;
        }
        scenario.steps.push_back(std::move(step));
    }
    return scenario;
}

}  // namespace sim
