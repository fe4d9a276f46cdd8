/*
 * Turns the two gallery steps into pointer drags and button presses on the running menu. The
 * parser keeps a step's whole number in step.piece, and the performer hands it to a GalleryPlayer
 * made for that one step. The player first waits until the menu is idle, then turns one page per
 * drag and lets the gallery settle before the next. Opening a picture goes on to press the page's
 * button and wait for the game or the download. Errors travel up as text, and an empty text means
 * the step was carried out.
 */
#include "MenuSteps.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "GameView.h"
#include "MenuView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/GalleryScroll.h"
#include "jigsaw/content/PictureItem.h"

namespace sim {
namespace {

using engine::json::Json;

// These three limits are game seconds, counted in frame steps, so they do not depend on how fast
// the host runs.
constexpr float kIdleLimit = 5;
constexpr float kOpenLimit = 15;
constexpr float kPageLoadLimit = 5;
// A download's answer comes over the network, in real time.
constexpr auto kDownloadLimit = std::chrono::seconds(30);
// A page turn: the finger moves this share of a page, then rests before it lets go, so the
// gallery settles on the next page without a flick.
constexpr float kDragShare = 0.6f;
// With a share of 0.6, each of the 12 frames moves the finger by 0.05 of a page.
constexpr int kDragFrames = 12;
constexpr int kRestFrames = 8;

class GalleryPlayer {
  public:
    explicit GalleryPlayer(AppHost& app) : app_(app) {}

    // The sign gives the direction, so -3 turns three pages back, and 0 just waits for an idle
    // menu. Turning past either end is no error, because TurnPage accepts a page that stays put
    // there.
    std::string Scroll(int pages) {
        if (auto error = AwaitIdle(); !error.empty()) return error;
        for (int i = 0; i < std::abs(pages); ++i)
            if (auto error = TurnPage(pages > 0 ? 1 : -1); !error.empty()) return error;
        return {};
    }

    std::string Show(int index) {
        if (auto error = AwaitIdle(); !error.empty()) return error;
        // Not null here: MenuIdle, which AwaitIdle has just seen hold, requires a gallery.
        ZEPT::GalleryScroll* gallery = Gallery(World());
        // Page `index` ends at index + 1 page widths, so picture 2 needs content at least three
        // pages wide.
        if (index < 0 || gallery->ContentWidth() < ZEPT::GalleryScroll::picWidth * (index + 1))
            return "page " + std::to_string(index) + " is not in the gallery";
        // One page a drag, as a player leafs through.
        for (int guard = 0; gallery->TargetPage() != index && guard < 64; ++guard)
            if (auto error = TurnPage(index > gallery->TargetPage() ? 1 : -1); !error.empty())
                return error;
        // The loop gives up after 64 turns, so a picture farther away than that ends here.
        if (gallery->TargetPage() != index)
            return "the gallery did not reach page " + std::to_string(index);
        // Pages are recycled, so the item for this picture is looked up after the gallery has
        // arrived.
        ZEPT::PictureItem* page = gallery->GetPictureItem(index);
        if (!page) return "no page shows picture " + std::to_string(index);
        // The page's state shows once its preview or picture has loaded.
        AdvanceUntil([page] { return ButtonOf(*page) || !Loading(*page); }, kPageLoadLimit);
        engine::Button* button = ButtonOf(*page);
        if (!button) return {};  // locked: nothing to press
        // Read before the press, since pressing may change the state, and the wait below depends
        // on what was pressed. A download step ends with the download; it does not go on to open
        // the picture.
        const bool download = page->GetState() == ZEPT::PictureItem::State::Download;
        if (!app_.Host().Press(*button)) return "the page's button is not reachable";
        if (download) return AwaitDownload(*page);
        // Both conditions matter: the game may count as started while the transition still covers
        // the screen, and the next step's touches would then not reach it.
        const bool opened = AdvanceUntil(
            [this] {
                return ZEPT::JigsawManager::IsGameStart(World()) && !TransitionShown(World());
            },
            kOpenLimit);
        return opened ? "" : "picture " + std::to_string(index) + " did not open";
    }

  private:
    engine::World& World() { return app_.World(); }

    template <class F>
    bool AdvanceUntil(F done, float limit) {
        // Tests before each frame, so a condition that already holds costs no frame, and once more
        // after the last frame, whose result would otherwise be lost.
        for (float t = 0; t < limit; t += engine::App::kFrameStep) {
            if (done()) return true;
            app_.Host().Frames(1);
        }
        return done();
    }

    std::string AwaitIdle() {
        // Whether the menu is shown is tested once, without waiting; the time limit applies to a
        // shown menu that is still busy.
        if (!MenuShown(World())) return "the main menu is not shown";
        if (!AdvanceUntil([this] { return MenuIdle(World()); }, kIdleLimit))
            return "the main menu does not take input";
        return {};
    }

    // The button a page shows: play, show or download; null for a locked or loading page.
    static engine::Button* ButtonOf(ZEPT::PictureItem& page) {
        // The first active node in this order decides. Being active in the hierarchy is required,
        // so a button under a hidden parent does not count.
        for (engine::Node* n : {page.startBtnGo, page.showBtnGo, page.downloadGo})
            if (n && n->ActiveInHierarchy()) return n->GetComponent<engine::Button>();
        return nullptr;
    }
    // Waiting for its preview or picture: nothing of its state shows yet.
    static bool Loading(const ZEPT::PictureItem& page) {
        using State = ZEPT::PictureItem::State;
        // An empty page has nothing to wait for, so the wait in Show ends at once.
        if (page.GetState() == State::Empty) return false;
        const bool counter = page.progressGo && page.progressGo->ActiveSelf();
        // Locked and next pages have no button to wait for; their visible progress counter is the
        // sign that they have loaded. For the other states this stays true, and the wait ends when
        // ButtonOf finds the button.
        const bool locked = page.GetState() == State::Locked || page.GetState() == State::Next;
        return !(locked && counter);
    }

    std::string AwaitDownload(ZEPT::PictureItem& page) {
        // The steady clock is used because frames advance game time, which says nothing about how
        // long the network takes.
        const auto end = std::chrono::steady_clock::now() + kDownloadLimit;
        while (page.IsDownloading() && std::chrono::steady_clock::now() < end) {
            app_.Host().Frames(1);
            // Without this pause the loop would race through a great many game frames while the
            // answer is under way.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (page.IsDownloading()) return "the download did not answer";
        app_.Host().Frames(2);
        return {};
    }

    // One sideways drag on the gallery's middle by a page (+1 shows the next picture), then
    // advances until it has settled.
    std::string TurnPage(int direction) {
        ZEPT::GalleryScroll* gallery = Gallery(World());
        // Each link of the chain may be missing; a null passes down to the single test below.
        auto* view = gallery && gallery->scrollRect
                         ? gallery->scrollRect->GetComponent<engine::RectTransform>()
                         : nullptr;
        auto* canvas = view ? view->GetNode().GetComponentInParent<engine::Canvas>() : nullptr;
        if (!view || !canvas) return "the gallery is not shown";
        const int before = gallery->TargetPage();
        engine::HeadlessHost& host = app_.Host();
        // The content follows the finger, so showing the next page takes a move to the left, hence
        // the minus sign. The scale factor turns canvas units into screen pixels: at scale 2,
        // direction +1 gives -1 * 0.6 * 2 = -1.2 times picWidth.
        const float distance = -static_cast<float>(direction) * ZEPT::GalleryScroll::picWidth *
                               kDragShare * canvas->ScaleFactor();
        engine::Vec2 finger = host.ScreenPointOf(*view);
        // The press gets a frame of its own, so the game sees the finger down before it moves.
        host.PointerDown(finger);
        host.Frames(1);
        for (int i = 0; i < kDragFrames; ++i) {
            finger.x += distance / kDragFrames;
            host.PointerMove(finger);
            host.Frames(1);
        }
        host.Frames(kRestFrames);
        host.PointerUp(finger);
        host.Frames(1);
        // The result is not needed: the target page tested next tells whether the drag worked.
        AdvanceUntil([this] { return MenuIdle(World()); }, kIdleLimit);
        // Staying on the same page is an error just when a neighbour exists on that side. In
        // content three pages wide, page 2 with direction +1 would need four widths, and page 0
        // with -1 would give -1, so both pass.
        if (gallery->TargetPage() == before && gallery->TargetPage() + direction >= 0 &&
            (gallery->TargetPage() + direction + 1) * ZEPT::GalleryScroll::picWidth <=
                gallery->ContentWidth())
            return "the gallery did not follow the drag";
        return {};
    }

    AppHost& app_;
};

}  // namespace

bool IsMenuOp(const std::string& key) {
    return key == "gallery" || key == "scroll_gallery";
}

std::string ParseMenuStep(const Json& s, Step& step) {
    // The op's own key is the one key a gallery step may have, so a misspelt or extra option is
    // reported instead of ignored.
    for (const auto& [key, value] : s.items())
        if (key != step.op) return "unknown key \"" + key + "\" in a " + step.op + " step";
    auto n = engine::json::ToInt(s.at(step.op));
    // The range test makes the narrowing to int below lossless.
    if (!n || *n < INT32_MIN || *n > INT32_MAX) return step.op + " takes a whole number";
    if (step.op == "gallery" && *n < 0) return "gallery takes a picture index of 0 or more";
    // The shared field holds a picture index for "gallery" and a signed page count for
    // "scroll_gallery".
    step.piece = static_cast<int>(*n);
    return {};
}

// Expects a step that passed IsMenuOp and ParseMenuStep: any op other than "gallery" is carried
// out as a scroll.
std::string PerformMenuStep(const Step& step, AppHost& app) {
    GalleryPlayer player(app);
    if (step.op == "gallery") return player.Show(step.piece);
    return player.Scroll(step.piece);
}

}  // namespace sim
