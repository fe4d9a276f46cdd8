/*
 * Gives UI tests a world with a canvas and a pointer that acts in whole frames. Each pointer
 * helper hands its event to the input and then steps the world once, so the effects can be checked
 * as soon as it returns. Points count from the bottom-left corner with y upwards.
 */
#pragma once
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// A 1080 x 1920 screen with an overlay canvas, so canvas units equal screen pixels, and helpers to
// place rectangles by their bottom-left corner and to drive the pointer a frame at a time.
struct UIRig {
    static constexpr float kFrame = 1.0f / 60;
    engine::World world;
    // Bound to an object inside the world, so it has to be declared after it.
    engine::Input& input = world.Get<engine::Input>();
    engine::Node* canvasNode = nullptr;
    engine::Canvas* canvas = nullptr;

    UIRig() {
        world.Get<engine::Screen>().Resize(1080, 1920);
        canvasNode = &world.CreateNode("canvas");
        canvas = &canvasNode->AddComponent<engine::Canvas>();
        engine::EventSystem::Of(world);
    }
    engine::EventSystem& Events() { return engine::EventSystem::Of(world); }

    engine::Node& Rect(engine::Node& parent, const char* name, engine::Vec2 corner,
                       engine::Vec2 size) {
        engine::Node& n = parent.CreateChild(name);
        // The corner counts from the parent's own bottom-left, so nested rectangles move along
        // with their parent.
        n.AddComponent<engine::RectTransform>().Place({0, 0}, size, corner);
        return n;
    }
    engine::Node& Panel(engine::Node& parent, const char* name, engine::Vec2 corner,
                        engine::Vec2 size) {
        engine::Node& n = Rect(parent, name, corner, size);
        n.AddComponent<engine::Image>();
        return n;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    void Down(engine::Vec2 p) {
        input.PointerDown(p);
        Frames(1);
    }
    void Move(engine::Vec2 p) {
        input.PointerMove(p);
        Frames(1);
    }
    void Up(engine::Vec2 p) {
        input.PointerUp(p);
        Frames(1);
    }
    // Press and release fall in separate frames at the same point, with no move between them that
    // could begin a drag.
    void Tap(engine::Vec2 p) {
        Down(p);
        Up(p);
    }
};
