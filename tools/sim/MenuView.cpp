/*
 * Looks up the main menu through the UI manager and answers questions about it from the live
 * scene. The lookups build on each other, from menu to gallery to shown to idle, and pass a
 * missing object on as null or false, so they can be called while no menu exists. Nothing is
 * cached, so each call sees the scene as it is now.
 */
#include "MenuView.h"

#include <cmath>

#include "GameView.h"
#include "engine/core/Node.h"
#include "engine/ui/ScrollRect.h"
#include "jigsaw/content/GalleryScroll.h"
#include "jigsaw/content/MainMenu.h"
#include "ui/UIManager.h"

namespace sim {

using engine::json::Json;

ZEPT::MainMenu* Menu(engine::World& world) {
    auto* ui = ZEPT::UIManager::Instance(world);
    // The cast also yields null when the registered screen is of another type.
    return ui ? dynamic_cast<ZEPT::MainMenu*>(ui->getUiBase(ZEPT::UIType::MainMenu)) : nullptr;
}

ZEPT::GalleryScroll* Gallery(engine::World& world) {
    ZEPT::MainMenu* menu = Menu(world);
    return menu ? menu->galleryScroll : nullptr;
}

bool MenuShown(engine::World& world) {
    ZEPT::MainMenu* menu = Menu(world);
    // Being active is not enough: a menu with another screen on top of it does not count as shown.
    return menu && menu->GetNode().ActiveInHierarchy() && TopScreen(world) == "MainMenu";
}

bool MenuIdle(engine::World& world) {
    ZEPT::GalleryScroll* gallery = Gallery(world);
    // The order matters: MenuShown comes first and proves that Menu is not null before it is
    // dereferenced. A gallery without a scroll rect counts as not being dragged.
    return MenuShown(world) && Menu(world)->IsInteractable() && gallery && !gallery->IsSettling() &&
           !(gallery->scrollRect && gallery->scrollRect->IsDragging()) && !TransitionShown(world);
}

std::string PageStateName(ZEPT::PictureItem::State state) {
    using State = ZEPT::PictureItem::State;
    switch (state) {
        case State::Locked:
            return "locked";
        case State::Next:
            return "next";
        case State::Download:
            return "download";
        case State::Play:
            return "play";
        case State::Complete:
            return "complete";
        case State::Empty:
            break;
    }
    // Reached by Empty and by any value outside the named states.
    return "empty";
}

Json MenuJson(engine::World& world) {
    ZEPT::GalleryScroll* gallery = Gallery(world);
    // Gives a JSON null, which lets the caller leave the menu out of its report.
    if (!gallery || !MenuShown(world)) return nullptr;
    Json pages = Json::array();
    for (const ZEPT::PictureItem* page : gallery->Pages()) {
        const std::string progress = page->ProgressLabel();
        // An empty progress label is written as null, so readers can tell "no label" from a text.
        pages.push_back({{"index", page->CurrentIndex()},
                         {"state", PageStateName(page->GetState())},
                         {"progress", progress.empty() ? Json(nullptr) : Json(progress)},
                         {"hand", page->handGo && page->handGo->ActiveSelf()}});
    }
    Json menu = Json::object();
    menu["pages"] = std::move(pages);
    menu["contentWidth"] = std::lround(gallery->ContentWidth());
    menu["comingSoon"] = gallery->commingSoonGo && gallery->commingSoonGo->ActiveSelf();
    // Not null, since MenuShown held above.
    const ZEPT::MainMenu* main = Menu(world);
    menu["playHand"] = main->playhandGo && main->playhandGo->ActiveSelf();
    const ZEPT::PictureItem* lifted = main->ShowedItem();
    menu["lifted"] = lifted ? Json(lifted->CurrentIndex()) : Json(nullptr);
    return menu;
}

}  // namespace sim
