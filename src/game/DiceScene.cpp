/*
 * Assembles the dice game around the scene's "GameManager" controller by creating nodes, adding
 * components, loading their settings and joining them with raw pointers. Objects without a node,
 * such as pools, factories and materials, are held by a component on the "DiceGame" node, while
 * the cues and the channels made here belong to the ConfigAssets passed in. Order matters: the
 * main menu must be in the manager beforehand, the effect pools must be set before the board is
 * activated, and the in-game screen must exist before the bomb button and the lessons are
 * connected.
 */
#include "game/DiceScene.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/CameraAutoFix.h"
#include "dice/board/CheckerBoardManager.h"
#include "dice/board/Dice.h"
#include "dice/board/DiceEffects.h"
#include "dice/board/DiceMaterialSO.h"
#include "dice/board/DicePools.h"
#include "dice/board/GameManager.h"
#include "dice/supply/BombButton.h"
#include "dice/supply/DiceConfig.h"
#include "dice/supply/DiceHolder.h"
#include "dice/supply/DiceNextHolder.h"
#include "dice/supply/RescueSettingSO.h"
#include "dice/supply/ShowBoardManager.h"
#include "dice/supply/TutorialPage.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Collider2D.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/DiceScreens.h"
#include "game/TutorialOverlay.h"
#include "game/UiKit.h"
#include "jigsaw/content/JigsawPieceAble.h"
#include "jigsaw/content/JigsawPieceReceiver.h"
#include "jigsaw/content/MainMenu.h"
#include "jigsaw/content/TarrowListener.h"
#include "services/EventLogChannelSO.h"
#include "ui/InGame.h"
#include "ui/SafeAreaAdaptor.h"
#include "ui/TutorialBoomPopUp.h"

namespace game {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec3;

// The board's centre sits at reference height 1000 of 1920 (y down), 100 px per unit.
constexpr Vec3 kBoardCentre{0, -0.4f, 0};
// The holder sits below the board at reference height 1620.
constexpr Vec3 kHolderHome{0, -6.6f, 0};
// The pressed area covers a pair in every turn, with room for a finger around it.
constexpr engine::Vec2 kHolderPressSize{4.4f, 3.6f};
constexpr int kHolderLayer = 9;
// Where merged and cleared dice fly: the piggy bank's corner at the top left.
constexpr Vec3 kFlyOutMask{-3.9f, 5.7f, 0};
constexpr int kDiceLayer = 0;

// Indexed by pip number minus one: the chips of die 1 take the first colour and those of die 7 the
// last. BuildEffects reads seven entries, so the list must not get shorter than its loop.
const std::array<const char*, 7> kPipColours = {"#E8505B", "#F5A623", "#D4B106", "#2BB673",
                                                "#3C8CE7", "#8E5CD9", "#31D7E8"};

// Owns what the scene's configuration assets would: pools, factories, materials and settings.
class DiceSceneAssets : public engine::Component {
  public:
    // Builds a T on the heap and returns a reference that stays valid while this component lives,
    // because growing the list moves the pointers and not the objects. Pools and the game manager
    // store addresses obtained this way.
    template <class T, class... Args>
    T& Keep(Args&&... args) {
        auto owned = std::make_shared<T>(std::forward<Args>(args)...);
        kept.push_back(owned);
        return *owned;
    }

  private:
    // A shared_ptr<void> made from a shared_ptr<T> still destroys the object as a T, which lets
    // unrelated types share one list without a common base class.
    std::vector<std::shared_ptr<void>> kept;
};

engine::SpriteRenderer& AddSprite(Node& parent, const std::string& name, const std::string& sprite,
                                  int order) {
    Node& n = parent.CreateChild(name);
    auto& renderer = n.AddComponent<engine::SpriteRenderer>();
    if (!sprite.empty())
        renderer.sprite = parent.GetWorld().Get<engine::Assets>().GetSprite(sprite);
    renderer.sortingOrder = order;
    renderer.sortingLayer = kDiceLayer;
    return renderer;
}

// Keeps both the factory and the pool in `assets`, since the pool is given the factory's address
// and the game manager the pool's. The pool carries the picture and colour, the factory the
// sorting order: cell_ao at 2 lies under cell_highlight at 3.
SpriteRendererPoolSO& SpritePool(DiceSceneAssets& assets, Node& container, const std::string& name,
                                 const std::string& sprite, int order, Color color) {
    engine::World& world = container.GetWorld();
    auto& factory = assets.Keep<NodeFactorySO<engine::SpriteRenderer>>(
        world, name, [order](Node& node) -> engine::SpriteRenderer& {
            auto& renderer = node.AddComponent<engine::SpriteRenderer>();
            renderer.sortingOrder = order;
            return renderer;
        });
    auto& pool = assets.Keep<SpriteRendererPoolSO>(name, &factory);
    pool.sprite = world.Get<engine::Assets>().GetSprite(sprite);
    pool.color = color;
    pool.SetParent(container);
    return pool;
}

// Appends materials in type order, so type n ends at index n - 1 if the list starts empty. Types 1
// to 7 share one controller loaded once; 8, 9 and 10 load their own, so type 8 gets dice_rocket_h.
void BuildMaterials(DiceSceneAssets& assets, GameManager& game, ConfigAssets& config) {
    auto& sprites = game.GetWorld().Get<engine::Assets>();
    auto dice = config.Controller("dice");
    for (int n = 1; n <= 10; ++n) {
        auto& material = assets.Keep<DiceMaterialSO>();
        material.type = n;
        material.animatorController = n == 8    ? config.Controller("dice_rocket_h")
                                      : n == 9  ? config.Controller("dice_rocket_v")
                                      : n == 10 ? config.Controller("dice_bomb")
                                                : dice;
        material.diceSprite = sprites.GetSprite("dice_" + std::to_string(n));
        // Type 10 gets no fly-out picture, so its flyOutSprite keeps its default.
        if (n <= 9) material.flyOutSprite = sprites.GetSprite("dice_flyout_" + std::to_string(n));
        game.diceMaterialLst.push_back(&material);
    }
}

// Gives the game manager a die pool and the rocket and bomb factories. In each lambda the child
// sprites and the animator come first and the behaviour component last, so the parts are already
// on the node when it is added. Clips or code that look up a child by name depend on the names
// used here.
void BuildDiceFactories(DiceSceneAssets& assets, GameManager& game) {
    engine::World& world = game.GetWorld();
    auto& diceFactory = assets.Keep<DiceFactorySO>(world, "Dice", [](Node& node) -> Dice& {
        Node& face = AddSprite(node, "Face", "dice_1", 0).GetNode();
        AddSprite(node, "Drop", "", 0);
        AddSprite(node, "Shadow", "dice_shadow", 0);
        node.AddComponent<engine::Animator>();
        // The marker rides the face, so it comes in and shakes with it.
        node.AddComponent<JigsawPieceAble>().folloewTrans = &face;
        return node.AddComponent<Dice>();
    });
    game._dicePoolSO = &assets.Keep<DicePoolSO>("DicePool", &diceFactory);
    game._rocketDiceFactorySO =
        &assets.Keep<RocketDiceFactorySO>(world, "RocketDice", [](Node& node) -> RocketDice& {
            AddSprite(node, "rocket01", "rocket01", 0);
            AddSprite(node, "rocket02", "rocket02", 0);
            AddSprite(node, "rockFire", "rockFire", 0).GetNode().SetActive(false);
            AddSprite(node, "Shadow", "dice_shadow", 0);
            node.AddComponent<engine::Animator>();
            return node.AddComponent<RocketDice>();
        });
    game._singleBombDiceFactorySO = &assets.Keep<SingleBombDiceFactorySO>(
        world, "SingleBombDice", [](Node& node) -> SingleBombDice& {
            // The fuse and the shadow hang under the picture and not the root, so they follow it
            // when it moves or is hidden; the explosion is its sibling and can show while the
            // picture is hidden.
            Node& picture = AddSprite(node, "Bomb", "dice_10", 0).GetNode();
            picture.CreateChild("Fuse");
            AddSprite(picture, "Shadow", "dice_shadow", 0);
            AddSprite(node, "BombEffect", "explosion_2", 1100).GetNode().SetActive(false);
            node.AddComponent<engine::Animator>();
            return node.AddComponent<SingleBombDice>();
        });
}

void BuildEffects(DiceSceneAssets& assets, CheckerBoardManager& board, Node& container,
                  ConfigAssets& config) {
    engine::World& world = board.GetWorld();
    auto boomClips = config.Controller("dice_boom");
    auto& boomFactory = assets.Keep<DiceBoomFactorySO>(
        world, "DiceBoom", [boomClips](Node& node) -> DiceBoomAction& {
            AddSprite(node, "Blast", "explosion_3", 1100);
            node.AddComponent<engine::Animator>().SetController(boomClips);
            return node.AddComponent<DiceBoomAction>();
        });
    auto& boomPool = assets.Keep<DiceBoomPoolSO>("DiceBoomPool", &boomFactory);
    boomPool.SetParent(container);
    board._diceBoomPoolSO = &boomPool;

    auto chipClips = config.Controller("dice_chip");
    // One pool per pip number, appended in order, so pool n - 1 belongs to die n if the list
    // starts empty. Each pass makes its own factory with its own copy of `tint`; n = 2, for
    // example, gives "DiceChip2" with six chips in #F5A623.
    for (int n = 1; n <= 7; ++n) {
        const Color tint = Color::FromHex(kPipColours[n - 1]);
        const std::string name = "DiceChip" + std::to_string(n);
        auto& factory = assets.Keep<DiceChipEffectFactorySO>(
            world, name, [chipClips, tint](Node& node) -> DiceChipEffect& {
                for (int i = 0; i < 6; ++i)
                    AddSprite(node, "Chip" + std::to_string(i), "chip_" + std::to_string(i), 1050)
                        .color = tint;
                node.AddComponent<engine::Animator>().SetController(chipClips);
                return node.AddComponent<DiceChipEffect>();
            });
        auto& pool = assets.Keep<DiceChipEffectPoolSO>(name + "Pool", &factory);
        pool.SetParent(container);
        board._diceChipEffectPlayerPools.push_back(&pool);
    }
}

// The holder area: the dealer, the pressed area with the holder and the next-holder under it, and
// the marker the area moves towards on tall screens (on a desktop where the area already is).
ShowBoardManager& BuildHolderArea(DiceSceneAssets& assets, Node& dice,
                                  AudioCueEventChannelSO& channel,
                                  VoidEventChannelSO& holderChanged, Node* camera,
                                  ConfigAssets& config) {
    Node& aim = dice.CreateChild("ShowBoardAim");
    aim.SetPosition(kHolderHome);
    Node& showBoard = dice.CreateChild("ShowBoard");
    showBoard.SetPosition(kHolderHome);
    Node& area = showBoard.CreateChild("HolderArea");
    area.SetLayer(kHolderLayer);
    // The collider is on the area and not on the holder below it, so the pressed region stays put
    // if the holder moves. Its 4.4 by 3.6 units are 440 by 360 reference pixels.
    area.AddComponent<engine::BoxCollider2D>().size = kHolderPressSize;

    auto& holder = area.CreateChild("DiceHolder").AddComponent<DiceHolder>();
    holder.audioEventSO = &channel;
    holder.rotateAudioCueSO = config.Cue("rotate");
    holder.putDownAudioCueSO = config.Cue("put_down");
    holder.mainCamera = camera;
    auto& next = area.CreateChild("DiceNextHolder").AddComponent<DiceNextHolder>();

    auto& dealer = showBoard.AddComponent<ShowBoardManager>();
    dealer.diceHolder = &holder;
    dealer.nextHolder = &next;
    dealer.dataSet =
        &assets.Keep<DataSet>(LoadDataSet(std::filesystem::path(config.folder) / "dice"));
    dealer.audioEventSO = &channel;
    dealer.flyInAudioCueSO = config.Cue("fly_in");
    dealer.holderChangeChannelSO = &holderChanged;
    dealer.diceShowBoardAimTrans = &aim;
    dealer.hasNextDice = true;
    return dealer;
}

// Makes a new channel on each call, even for a name used before, so two users share one only when
// the pointer is passed on. `config` owns the channel, and `name` picks its entry in
// analytics.json.
EventLogChannelSO* Channel(ConfigAssets& config, const std::string& name) {
    auto& channel = config.Make<EventLogChannelSO>();
    LoadEventLogChannel(std::filesystem::path(config.folder) / "analytics.json", name, channel);
    return &channel;
}

}  // namespace

// Needs a node named "GameManager" that has the component; without it the error is logged and
// nothing is built. "DiceCamera" is optional here: it is tested for null or passed on as a pointer
// that may be null.
void BuildDiceScene(engine::Node& root, engine::Node& canvas, ZEPT::UIManager& manager,
                    AudioCueEventChannelSO& channel, ConfigAssets& config) {
    engine::World& world = root.GetWorld();
    Node* gameNode = root.Find("GameManager");
    GameManager* game = gameNode ? gameNode->GetComponent<GameManager>() : nullptr;
    if (!game) {
        engine::Log::Error("BuildDiceScene: the scene has no GameManager");
        return;
    }
    // Narrow windows see the whole width of the board, wide ones its whole height.
    if (Node* camera = root.Find("DiceCamera")) camera->AddComponent<CameraAutoFix>();
    Node& dice = root.CreateChild("DiceGame");
    auto& assets = dice.AddComponent<DiceSceneAssets>();
    // First, so the holder area finds it when it wakes.
    dice.CreateChild("SafeArea").AddComponent<SafeAreaAdaptor>();
    // The board and the in-game screen get the same `scores` channel, and the dealer and that
    // screen the same `holderChanged`, so they exchange events without holding pointers to each
    // other.
    auto& scores = config.Make<IntEventChannelSO>();
    auto& holderChanged = config.Make<VoidEventChannelSO>();

    // The board: cell (0, 0) at the node, the plate centred on the grid.
    Node& boardNode = dice.CreateChild("CheckerBoard");
    // Cell (0, 0) is at a corner, so two steps along both axes lead to the middle of a five-cell
    // side. The node is moved back by that much and the plate forward again, which puts the
    // plate's centre on kBoardCentre.
    constexpr float half = CheckerBoardManager::DiceStep * 2;
    boardNode.SetPosition(kBoardCentre - Vec3{half, half, 0});
    AddSprite(boardNode, "Plate", "board", 0).GetNode().SetLocalPosition({half, half, 0});
    Node& sprites = dice.CreateChild("CellSprites");
    game->_selectSpriteRendererPool =
        &SpritePool(assets, sprites, "SelectSprites", "cell_highlight", 3, Color::White());
    game->_aoSpriteRendererPool =
        &SpritePool(assets, sprites, "AOSprites", "cell_ao", 2, Color::White());
    game->_bombDiceSelectSpriteRendererPool =
        &SpritePool(assets, sprites, "BombDiceSprites", "bomb_highlight_dice", 900, Color::White());
    game->_bombNoneSelectSpriteRendererPool =
        &SpritePool(assets, sprites, "BombNoneSprites", "bomb_highlight_none", 3, Color::White());

    BuildMaterials(assets, *game, config);
    BuildDiceFactories(assets, *game);
    auto& rescue = assets.Keep<RescueSettingSO>(
        LoadRescueSetting(std::filesystem::path(config.folder) / "rescue.json"));
    game->rescueSettingSO = &rescue;
    game->showBorad =
        &BuildHolderArea(assets, dice, channel, holderChanged, root.Find("DiceCamera"), config);
    auto& listener = dice.CreateChild("TarrowListener").AddComponent<TarrowListener>();
    listener.audioEventSO = &channel;
    listener.jigsawFinish = config.Cue("jigsaw_finish");
    listener.jigsawPieceCollect = config.Cue("piece_fly");
    listener.jigsawHomePieceCollect = config.Cue("piece_home");
    listener.singleBombBoom = config.Cue("dice_boom");
    listener.popupShow = config.Cue("open");
    listener.popupHide = config.Cue("close");
    listener.jigsawClipDrop = config.Cue("jigsaw_snap");
    listener.pageChange = config.Cue("page_change");
    listener.game_start = Channel(config, "game_start");
    listener.game_continue = Channel(config, "game_continue");
    listener.game_finish = Channel(config, "game_finish");
    listener.diceCamera = root.Find("DiceCamera");
    listener.mainMenu = dynamic_cast<ZEPT::MainMenu*>(manager.getUiBase(ZEPT::UIType::MainMenu));
    game->tarrowListener = &listener;
    game->gameStartLogSO = Channel(config, "gameStartLogSO");
    game->gameContinueLogSO = Channel(config, "gameContinueLogSO");
    game->gameReviveLogSO = Channel(config, "gameReviveLogSO");
    game->gameFinishLogSO = Channel(config, "gameFinishLogSO");

    Node& mask = dice.CreateChild("FlyOutMask");
    // At 100 pixels per unit, (-3.9, 5.7) is 390 px left of the middle and 570 px above it, which
    // is reference point (150, 390): the centre the pig button is pinned to in DiceScreens.cpp.
    // Move the two together.
    mask.SetPosition(kFlyOutMask);
    mask.AddComponent<engine::SpriteMask>().sprite =
        world.Get<engine::Assets>().GetSprite("cell_highlight");

    // The explosion backdrop lies under every screen.
    engine::Node& backdrop = ui::Fill(canvas, "BoomBackdrop");
    backdrop.SetAsFirstSibling();
    auto& backdropImage = ui::AddImage(backdrop, "", Color{0.231f, 0.2f, 0.333f, 0});
    backdropImage.raycastTarget = false;
    backdrop.SetActive(false);

    // Configured before the board wakes: it prewarms its effect pools then.
    boardNode.SetActive(false);
    auto& board = boardNode.AddComponent<CheckerBoardManager>();
    board.boomBgImage = &backdropImage;
    board.audioEventSO = &channel;
    board.putDownCueSO = config.Cue("put_down");
    board.mergeStartCueSO = config.Cue("merge_start");
    board.mergeFinishCueSO = config.Cue("merge_finish");
    board.dropOutCueSO = config.Cue("drop_out");
    board.rocketBoomCueSO = config.Cue("rocket_boom");
    board.diceBoomCueSO = config.Cue("dice_boom");
    board.failedRemoveCueSO = config.Cue("failed_remove");
    board.numberCounterChannelSO = &scores;
    board.flyOutCircleMask = &mask;
    board.mainCamera = root.Find("DiceCamera");
    // Fills in the pools the board prewarms, so it has to come before SetActive(true). The effects
    // hang under their own node and not under the board's, which is inactive at this point.
    BuildEffects(assets, board, dice.CreateChild("Effects"), config);
    boardNode.SetActive(true);

    auto& pigSwitch = config.Make<IntEventChannelSO>();
    // Builds the screens and adds them to the manager, which the lookups below rely on. The
    // screens keep the addresses of these channels; the ones made here are owned by `config` and
    // so outlast the call.
    BuildDiceScreens(canvas, manager,
                     {scores, holderChanged, channel, pigSwitch, Channel(config, "propUseLogSO")},
                     config);
    auto* inGame = dynamic_cast<ZEPT::InGame*>(manager.getUiBase(ZEPT::UIType::InGame));
    Node* diceCamera = root.Find("DiceCamera");
    if (inGame && inGame->pieceReceiver && diceCamera)
        inGame->pieceReceiver->worldCamera = diceCamera->GetComponent<engine::Camera>();
    // The path repeats node names chosen in DiceScreens.cpp, "InGame" for the screen and "Bomb"
    // for the button; renaming either there leaves singleBombBtn unset.
    if (Node* bomb = canvas.Find("InGame/Bomb"))
        game->showBorad->singleBombBtn = bomb->GetComponent<BombButton>();

    // The lessons' overlay tops the in-game screen; the board, the holder and the diamond
    // popup all talk to it.
    DiceHolder* holder = game->showBorad->diceHolder;
    if (!inGame || !holder || !holder->GetNode().Parent()) return;
    // The holder's parent is the "HolderArea" node with the press collider. One page is shared by
    // the users below, so they act on the same lesson state.
    TutorialPage& tutorial =
        BuildTutorialPage(*inGame, *holder->GetNode().Parent(),
                          diceCamera ? diceCamera->GetComponent<engine::Camera>() : nullptr);
    game->tutorial = &tutorial;
    board.tutorial = &tutorial;
    holder->tutorial = &tutorial;
    if (auto* boom = dynamic_cast<ZEPT::TutorialBoomPopUp*>(
            manager.getUiBase(ZEPT::UIType::TurorialBoomPopUp)))
        boom->tutorial = &tutorial;
}

}  // namespace game
