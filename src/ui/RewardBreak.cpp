/*
 * A timed break runs as a small state machine whose running state is simply a non-empty closed_.
 * Show fills it, Update counts remaining_ down, and finish empties it and restarts the load delay.
 * Closing early, quitting and running out all go through finish, which differs only in the earned
 * flag. OnDestroy reports to the caller without touching the screen.
 */
#include "ui/RewardBreak.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/AppEvents.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/store/Files.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawDataCreator.h"
#include "jigsaw/content/JigsawPieceCalculator.h"

namespace ZEPT {

RewardBreakSettings RewardBreakSettings::Load(const std::filesystem::path& file) {
    auto text = engine::files::ReadAll(file.string());
    if (!text) {
        engine::Log::Error("Reward break settings not loaded: cannot read " + file.string());
        return {};
    }
    return engine::json::ReadConfig<RewardBreakSettings>(*text, file.string());
}

void RewardBreak::Awake() {
    auto& events = GetWorld().Get<engine::AppEvents>();
    // The event only tells of later changes, so the present state is read once here.
    paused_ = events.Paused();
    pauseHandler_ = events.OnPause([this](bool paused) { paused_ = paused; });
    // Quitting ends a break while the world and every caller still stand.
    quitHandler_ = events.OnQuit([this] {
        if (IsShowing()) finish(false);
    });
    if (closeButton) closeButton->onClick.AddListener([this] { OnCloseBtnClick(); });
    screenRef_ = screen;
    setShown(false);
    // The first break also waits: with loadSeconds at 8, IsLoaded turns true 8 seconds from now.
    readyAt_ = now() + settings.loadSeconds;
}

void RewardBreak::OnDestroy() {
    auto& events = GetWorld().Get<engine::AppEvents>();
    events.Remove(pauseHandler_);
    events.Remove(quitHandler_);
    // The scene is going: only the caller hears of it, the screen's parts may be gone already.
    auto closed = std::move(closed_);
    // A moved-from std::function has no specified state, so it is emptied explicitly.
    closed_ = nullptr;
    if (closed) closed(false);
}

double RewardBreak::now() const {
    return GetWorld().GetTime().time;
}

bool RewardBreak::IsLoaded() const {
    return !IsShowing() && now() >= readyAt_;
}

void RewardBreak::Show(std::string_view position, std::function<void(bool)> closed) {
    // Also refuses a second Show during a break: the new caller hears false and the running break
    // keeps its own callback.
    if (!IsLoaded()) {
        engine::Log::Warning("RewardBreak: no break is ready for " + std::string(position));
        if (closed) closed(false);
        return;
    }
    engine::Log::Info("RewardBreak: shows for " + std::string(position));
    // A callback that is empty still marks the break as running.
    closed_ = closed ? std::move(closed) : [](bool) {};
    position_ = std::string(position);
    remaining_ = settings.breakSeconds;
    // Numbers this show so that a preview requested for an earlier one can be told apart.
    ++show_;
    // Card and countdown are filled in before the screen appears, so old content is not shown.
    showCard();
    freshCountdown();
    setShown(true);
}

void RewardBreak::setShown(bool shown) {
    if (engine::Node* node = screenRef_.Get()) node->SetActive(shown);
}

void RewardBreak::showCard() {
    if (pictureCard) pictureCard->SetActive(false);
    // The art is the fallback and stays until a preview has really arrived.
    if (artCard) artCard->SetActive(true);
    // The next locked picture, when its preview ships with the game: read from local files, it
    // arrives at once or within a few frames, and a late answer for an ended break is dropped.
    const int next = JigsawPieceCalculator::GetCurrentLockIndex();
    if (!pictureCard || !pictureImage ||
        !JigsawDataCreator::IsAssetsInStreamingAssetsPath(JigsawDataCreator::IndexToId(next)))
        return;
    JigsawManager::FetchPreviewImage(
        GetWorld(), next,
        [self = engine::Weak<RewardBreak>(this), show = show_, next](
            int index, std::shared_ptr<engine::Sprite> sprite) {
            RewardBreak* me = self.Get();
            // A new break may already run when the answer comes, so IsShowing alone is not enough
            // and the show number must match too.
            if (!me || !me->IsShowing() || me->show_ != show || index != next || !sprite) return;
            me->pictureImage->sprite = std::move(sprite);
            if (me->pictureText)
                me->pictureText->text =
                    "Picture " + std::to_string(next + 1) + " is next: earn its pieces!";
            me->pictureCard->SetActive(true);
            if (me->artCard) me->artCard->SetActive(false);
        });
}

void RewardBreak::freshCountdown() {
    // Rounded up, so 14.2 seconds left reads "15" and "0" appears only at the end. With 6 of 15
    // seconds left the bar stands at 0.6.
    if (countdownText)
        countdownText->text = std::to_string(static_cast<int>(std::ceil(remaining_)));
    if (countdownFill && settings.breakSeconds > 0)
        countdownFill->fillAmount = 1 - remaining_ / settings.breakSeconds;
}

void RewardBreak::Update(float dt) {
    if (!IsShowing() || paused_) return;
    // Clamping makes the exact comparison with 0 below reliable.
    remaining_ = std::max(0.0f, remaining_ - dt);
    freshCountdown();
    if (remaining_ == 0) finish(true);
}

void RewardBreak::OnCloseBtnClick() {
    if (!IsShowing()) return;
    engine::Log::Info("RewardBreak: closed early");
    finish(false);
}

void RewardBreak::Abandon() {
    // Emptied first, so finish finds nobody to call.
    closed_ = nullptr;
    finish(false);
}

void RewardBreak::finish(bool earned) {
    remaining_ = 0;
    readyAt_ = now() + settings.loadSeconds;
    setShown(false);
    // The callback runs last, from a local copy: it sees the break as ended, and a Show made
    // inside it is not wiped out afterwards.
    auto closed = std::move(closed_);
    closed_ = nullptr;
    if (closed) closed(earned);
}

}  // namespace ZEPT
