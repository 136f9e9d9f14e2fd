// The shop overlay in the real main scene: opened by the run screen's shop button, driven by taps
// and swipes through the input path, buying with the profile's coins and unlocking by rewarded
// videos, over the real catalogues and a real preference store.

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdBase.h"
#include "game/ads/AdTask.h"
#include "game/ads/Ads.h"
#include "game/analytics/GAWrapper.h"
#include "game/profile/Game.h"
#include "game/screens/ShopPage.h"
#include "game/screens/ShopPage_Car.h"
#include "game/screens/ShopPage_Colours.h"
#include "game/screens/ShopPage_Controls.h"
#include "game/screens/ShopScreen.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIShopItem.h"
#include "game/shop/ShopCars.h"
#include "game/shop/ShopControls.h"
#include "services/analytics/AnalyticsService.h"
#include "tests/game/gameplay/ControllerWorld.h"
#include "tests/game/screens/ReadyVideoNetwork.h"

namespace {

// Runs each test in a fresh main scene with a fake video network and an in-memory analytics
// service. Tests reach the shop through open(), act by taps, swipes or direct calls, then compare
// the screen's cells with three other places: the loaded catalogue, the profile and the preference
// store. The catalogue objects are shared with the screen, so a test can prepare a case by editing
// DataList.
class ShopScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The analytics service in memory: the shop's reports reach the trace through it.
        analytics = std::make_unique<services::AnalyticsService>(services::AnalyticsServiceOptions{});
        // The instance is set before the world exists, so that objects in the world find the
        // service from their first frame on.
        services::AnalyticsService::setInstance(analytics.get());
        w.emplace(1);
        // The factory list outlives a single test, so it is kept here and put back in TearDown.
        // The replacement has to be in place before the Ads component below becomes active,
        // because the lambda is what fills `network`.
        savedFactories = Ads::AdapterFactories();
        Ads::AdapterFactories() = {[this] {
            network = std::make_shared<ReadyVideoNetwork>();
            return network;
        }};
        ui = &w->host().addInterface();
        // The launch scene makes the analytics object in the program; the main scene alone has none.
        if (!GAWrapper::Instance()) w->world().createObject("GAWrapper")->addComponent<GAWrapper>();
        engine::GameObject* o = w->world().createObject("Ads");
        // The object is switched off while the component is added and given its placement list, so
        // Ads becomes active with the list already filled.
        o->setActive(false);
        o->addComponent<Ads>()->rewardedVideoPlacements = {AdPlacement::ShopVideo};
        o->setActive(true);
        w->frames(2);
    }
    void TearDown() override {
        // The world goes first, while the service its objects report to still exists. The instance
        // pointer is then cleared before the service is destroyed, so it never points at a dead
        // object.
        w.reset();
        Ads::AdapterFactories() = savedFactories;
        services::AnalyticsService::setInstance(nullptr);
        analytics.reset();
    }

    engine::PreferenceStore& store() { return *engine::PreferenceStore::instance(); }
    User& user() { return GGame::Game::User(); }
    // The tests count on load() handing out the same object the screens use: a change made through
    // this pointer shows in the shop, and a purchase in the shop shows here.
    std::shared_ptr<ShopCars> cars() { return w->world().assets().load<ShopCars>(ShopCars::kAssetPath); }
    std::shared_ptr<ShopControls> controls() {
        return w->world().assets().load<ShopControls>(ShopControls::kAssetPath);
    }

    /// The shop opened by the run screen's button (or, over an open shop, by the manager as the
    /// button would), after its first frame.
    ShopScreen& open(bool byButton = true) {
        if (byButton) {
            w->tap(*ui, "GameScreen/BtnShop");
        } else {
            UIManager::Instance()->ShowShopScreen();
        }
        w->frames(1);
        ShopScreen* found = nullptr;
        // Searches the direct children of Top and keeps the last match, which lets a second
        // overlay be told from one opened before it. Overlays already queued for destruction are
        // skipped, since they can still be in the list.
        for (engine::Transform* t : UIManager::Instance()->Top->transform().children()) {
            ShopScreen* s = t->gameObject().getComponent<ShopScreen>();
            if (s && !t->gameObject().destroyQueued()) found = s;
        }
        EXPECT_NE(found, nullptr);
        return *found;
    }
    void tap(const std::string& path) { w->tap(*ui, path); }
    // An empty reference reads as off, the same as an inactive object. Parents count too: an
    // object that is active itself but sits under an inactive parent is off.
    static bool on(const engine::ObjectRef& o) { return o.get() && o->activeInHierarchy(); }
    template <class C>
    static bool on(const engine::ComponentRef<C>& c) {
        return c.get() && c->gameObject().activeInHierarchy();
    }
    // `i` is the place within the visible group, not the catalogue index. With itemStartIdx 6,
    // cell 1 shows item 7.
    static UIShopItem& cell(ShopScreen& s, int i) { return *s.ShopItems[static_cast<size_t>(i)].get(); }
    static std::vector<bool> dots(ShopScreen& s) {
        std::vector<bool> out;
        for (auto& d : s.PagePoints)
            out.push_back(d->activeSelf());
        return out;
    }
    // Index of the first active selection mark, which equals the group number, or -1 when none is
    // active.
    static int highlighted(ShopScreen& s) {
        for (size_t i = 0; i < s.PageSelectPoints.size(); ++i)
            if (s.PageSelectPoints[i]->activeSelf()) return static_cast<int>(i);
        return -1;
    }
    static int cellsOn(ShopScreen& s) {
        int n = 0;
        for (auto& c : s.ShopItems)
            n += c->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    /// A finger from `from` (fractions of the screen, y up) moved by (dx, dy) fractions, lifted.
    void swipe(glm::vec2 from, glm::vec2 d) {
        // Fractions are scaled by the screen size, so the same swipe covers the same share of any
        // screen.
        const glm::vec2 size = ui->screenSize();
        engine::Input& input = *w->world().findSystem<engine::Input>();
        engine::Input::FingerEvent e;
        e.id = 0;
        e.isMouse = true;
        e.position = from * size;
        e.kind = engine::Input::FingerEvent::Kind::Press;
        input.feed(e);
        w->frames(1);
        // The finger travels in four equal steps with a frame after each, so the input system sees
        // a drag and not a jump. For d.x = -0.15 the offsets are -0.0375, -0.075, -0.1125 and
        // -0.15. The release reuses the last position.
        for (int k = 1; k <= 4; ++k) {
            e.kind = engine::Input::FingerEvent::Kind::Move;
            e.position = (from + d * (static_cast<float>(k) / 4.0f)) * size;
            input.feed(e);
            w->frames(1);
        }
        e.kind = engine::Input::FingerEvent::Kind::Release;
        input.feed(e);
        w->frames(1);
    }
    /// The page area's centre as a fraction of the screen.
    glm::vec2 pageCentre(ShopScreen& s) { return s.PageRect->screenRect().center() / ui->screenSize(); }

    // Declared before the world, so it would also outlive it if the members were destroyed without
    // TearDown.
    std::unique_ptr<services::AnalyticsService> analytics;
    std::vector<Ads::AdapterFactory> savedFactories;
    // Shared with the ad manager; the factory lambda sets it, so it is null until Ads has asked
    // for its adapters.
    std::shared_ptr<ReadyVideoNetwork> network;
    std::optional<ControllerWorld> w;
    // Not owned: it belongs to the host inside `w` and is dead once the world is reset.
    engine::UiSystem* ui = nullptr;
};

}  // namespace

// Item 7 lies in the second group: 7 / 6 gives group 1, which starts at item 6, and 7 - 6 gives
// cell 1.
TEST_F(ShopScreenTest, OpeningShowsTheCarsPageAtTheGroupOfTheCarInUse) {
    ASSERT_GE(cars()->Count(), 13);
    // The entries name no index, so their position decides: seven empty ones, then the car in use
    // at position 7. This must be stored before the shop opens.
    store().setString("ShopCars", "{\"Datas\":[{},{},{},{},{},{},{},{\"Used\":true,\"Lock\":false}]}");
    ShopScreen& s = open();
    ShopPage* page = s.m_currentPage.get();
    ASSERT_EQ(page, s.Pages[0].get());
    EXPECT_EQ(s.Title->text, "Cars");
    EXPECT_EQ(page->itemStartIdx, 6);
    EXPECT_EQ(page->SelectedItemIdx, 7);
    // The test never sets CarSkin itself; the value has to come from the saved entry marked as
    // used.
    EXPECT_EQ(user().CarSkin.Value(), 7);
    EXPECT_TRUE(on(cell(s, 1).CurrentIcon));
    EXPECT_TRUE(on(cell(s, 1).SelectFrame));
    EXPECT_FALSE(on(cell(s, 0).CurrentIcon));
    // Colour 0 marks the tab of the page shown, colour 1 the other tabs.
    EXPECT_EQ(s.Pages[0]->TabBg->color(), s.TabBgColors[0]);
    EXPECT_EQ(s.Pages[1]->TabBg->color(), s.TabBgColors[1]);
    EXPECT_EQ(s.Pages[2]->TabBg->color(), s.TabBgColors[1]);
    EXPECT_FALSE(on(s.SteerWheelPreview));
    EXPECT_FALSE(on(s.BtnBuy) || on(s.BtnBuyNoMoney) || on(s.BtnVideo));
    EXPECT_EQ(highlighted(s), 1);
}

// The number of groups is the item count divided by six, rounded up: 13 gives 3 with one cell in
// the last, 7 gives 2 with one cell, and 6 gives a single full group.
TEST_F(ShopScreenTest, GroupsOfSixWithTheirDots) {
    struct Case {
        int items;
        std::vector<bool> dots;
        int lastGroupCells;
    };
    for (Case k : {Case{13, {true, true, true, false, false}, 1}, Case{6, {false, false, false, false, false}, 6},
                   Case{7, {true, true, false, false, false}, 1}}) {
        SCOPED_TRACE(k.items);
        // This resizes the shared catalogue, so the cases build on each other: going from 6 to 7
        // adds a default-made item, not the one cut before.
        cars()->DataList.resize(static_cast<size_t>(k.items));
        ShopScreen& s = open();
        ShopPage& page = *s.m_currentPage.get();
        EXPECT_EQ(dots(s), k.dots);
        if (k.items == 6) {
            EXPECT_EQ(highlighted(s), -1) << "no dots at all for one group";
        }
        // Stops at the last group. With 13 items the start goes 0, 6, 12, and 12 + 6 is no longer
        // below 13.
        while (page.itemStartIdx + 6 < page.ItemCount())
            page.NextPage();
        EXPECT_EQ(cellsOn(s), k.lastGroupCells);
        if (k.items == 13) {
            EXPECT_EQ(highlighted(s), 2);
            EXPECT_EQ(cell(s, 0).m_ShopItemData->Index, 12);
        }
        page.NextPage();  // beyond the last group: nothing
        EXPECT_EQ(cellsOn(s), k.lastGroupCells);
        // The overlay must be gone before the next round, which opens the shop by the run screen's
        // button again and expects a newly built page.
        s.OnClickClose();
        w->frames(1);
    }
}

TEST_F(ShopScreenTest, SwipesFromThePageAreaMoveBetweenGroups) {
    ShopScreen& s = open();
    ShopPage& page = *s.m_currentPage.get();
    const glm::vec2 c = pageCentre(s);
    swipe(c, {0.0f, 0.11f});  // straight up
    EXPECT_EQ(page.itemStartIdx, 6);
    EXPECT_EQ(highlighted(s), 1);
    swipe(c, {-0.15f, 0.0f});  // to the left
    EXPECT_EQ(page.itemStartIdx, 12);
    swipe(c, {0.20f, 0.0f});  // to the right
    EXPECT_EQ(page.itemStartIdx, 6);
    swipe(c, {0.08f, 0.05f});  // 0.094 of the screen: too short
    EXPECT_EQ(page.itemStartIdx, 6);
    // At 0.3 this swipe is easily long enough, so only its starting point can make the shop ignore
    // it.
    swipe({c.x, 0.97f}, {0.3f, 0.0f});  // starts outside the page area
    EXPECT_EQ(page.itemStartIdx, 6);
    // The first of these two goes from 6 back to 0; the second finds no earlier group and must not
    // push the start below zero.
    swipe(c, {0.3f, 0.0f});
    swipe(c, {0.3f, 0.0f});  // before the first group: nothing
    EXPECT_EQ(page.itemStartIdx, 0);
    EXPECT_EQ(cell(s, 0).m_ShopItemData->Index, 0);
}

// Coins equal to the price is the boundary case: the item still counts as affordable and the
// balance ends at 0.
TEST_F(ShopScreenTest, BuyingWithExactlyEnoughCoinsLeavesNoneAndSavesTheCar) {
    user().Coins.SetValue(cars()->DataList[2].Coin);
    ShopScreen& s = open();
    // Marks the current end of the trace, so that the count at the end covers only what the
    // purchase reports.
    size_t from = w->recordCount();
    tap("ShopScreen/Items/2");
    EXPECT_TRUE(on(s.BtnBuy));
    EXPECT_FALSE(on(s.BtnBuyNoMoney));
    EXPECT_EQ(s.BtnBuyCoinTexts[0]->text, std::to_string(cars()->DataList[2].Coin));
    EXPECT_EQ(user().CarSkin.Value(), 0) << "a locked car is only selected";
    tap("ShopScreen/BtnBuy");
    // The default of -1 tells a stored 0 apart from an entry that was never written.
    EXPECT_EQ(store().getInt("Coins", -1), 0);
    EXPECT_EQ(user().Coins.Value(), 0);
    EXPECT_FALSE(cars()->DataList[2].Lock);
    EXPECT_TRUE(cars()->DataList[2].Used);
    EXPECT_EQ(user().CarSkin.Value(), 2);
    EXPECT_EQ(store().getInt("CarSkin", -1), 2);
    // The text searched for stops after the lock flag because more fields follow it in the saved
    // entry.
    EXPECT_NE(store().getString("ShopCars").find("{\"Index\":2,\"Used\":true,\"Lock\":false"), std::string::npos);
    EXPECT_FALSE(on(cell(s, 2).Lock));
    EXPECT_TRUE(on(cell(s, 2).CurrentIcon));
    EXPECT_FALSE(on(cell(s, 0).CurrentIcon));
    EXPECT_FALSE(on(s.BtnBuy) || on(s.BtnBuyNoMoney) || on(s.BtnVideo));
    EXPECT_EQ(w->records("analytics", "car_2", from).size(), 1u);
}

// The page remembers the selected item while groups turn, but SelectedItem() gives the cell that
// shows it, so it is null while another group is up.
TEST_F(ShopScreenTest, TheBuyButtonGoesWhileTheSelectedItemIsInAnotherGroup) {
    user().Coins.SetValue(100000);
    ShopScreen& s = open();
    ShopPage& page = *s.m_currentPage.get();
    tap("ShopScreen/Items/2");
    ASSERT_TRUE(on(s.BtnBuy));
    page.NextPage();
    EXPECT_FALSE(on(s.BtnBuy));
    EXPECT_EQ(s.SelectedItem(), nullptr);
    page.NextPage();  // the last group's empty cells hold no selection either
    // Called directly because the button is hidden; with no selected cell it must buy nothing,
    // though the coins would be enough.
    s.OnClickBuy();
    EXPECT_TRUE(cars()->DataList[2].Lock);
    // LastPage goes back one group, not to the final one, so two calls undo the two NextPage calls
    // above.
    page.LastPage();
    page.LastPage();
    EXPECT_TRUE(on(s.BtnBuy));
    ASSERT_EQ(s.SelectedItem(), &cell(s, 2));
    s.OnClickBuy();
    EXPECT_FALSE(cars()->DataList[2].Lock);
}

TEST_F(ShopScreenTest, TooFewCoinsShowTheNotAffordableButtonAndBuyNothing) {
    user().Coins.SetValue(cars()->DataList[2].Coin - 1);
    ShopScreen& s = open();
    // Taken after opening, so that anything the opening itself saves is not mistaken for a change
    // made by the refused purchase.
    const std::string saved = store().getString("ShopCars");
    tap("ShopScreen/Items/2");
    EXPECT_FALSE(on(s.BtnBuy));
    EXPECT_TRUE(on(s.BtnBuyNoMoney));
    EXPECT_EQ(s.BtnBuyCoinTexts[1]->text, std::to_string(cars()->DataList[2].Coin));
    // Goes past the hidden button straight to the cell, so the refusal has to come from the
    // purchase itself and not only from which button is shown.
    cell(s, 2).Buy();
    EXPECT_TRUE(cars()->DataList[2].Lock);
    EXPECT_EQ(user().Coins.Value(), cars()->DataList[2].Coin - 1);
    EXPECT_EQ(store().getString("ShopCars"), saved);
}

TEST_F(ShopScreenTest, SelectingAnOwnedCarSetsCarSkinWithoutSavingTheCatalogue) {
    // Unlocked in the loaded catalogue only. Selecting the car then writes the CarSkin entry,
    // while the saved catalogue text must stay as it was.
    cars()->DataList[3].Lock = false;
    ShopScreen& s = open();
    const std::string saved = store().getString("ShopCars");
    tap("ShopScreen/Items/3");
    EXPECT_EQ(user().CarSkin.Value(), 3);
    EXPECT_EQ(store().getInt("CarSkin", -1), 3);
    EXPECT_EQ(store().getString("ShopCars"), saved);
    EXPECT_TRUE(on(cell(s, 3).CurrentIcon));
    EXPECT_FALSE(on(cell(s, 0).CurrentIcon));
    EXPECT_FALSE(on(s.BtnBuy) || on(s.BtnVideo));
}

TEST_F(ShopScreenTest, AThreeVideoControlUnlocksOnTheThirdRewardedVideo) {
    std::shared_ptr<ShopControls> c = controls();
    int idx = -1;
    // Takes the first match; the idx < 0 condition ends the loop once one is found.
    for (size_t i = 0; i < c->DataList.size() && idx < 0; ++i) {
        const ShopControlData& d = c->DataList[i];
        if (d.WatchVideo && d.VideoCount == 3 && d.Lock) idx = static_cast<int>(i);
    }
    ASSERT_GE(idx, 0) << "the shipped controls have a three-video item";
    ShopScreen& s = open();
    tap("ShopScreen/Tabs/Controls");
    EXPECT_TRUE(on(s.SteerWheelPreview));
    EXPECT_TRUE(s.Anim->getBool("page_controls"));
    ShopPage& page = *s.m_currentPage.get();
    // Turns pages until the item falls within the six shown. The difference from itemStartIdx is
    // then its cell number, used both for the tap path and for the cell itself.
    while (!(idx >= page.itemStartIdx && idx < page.itemStartIdx + 6))
        page.NextPage();
    const std::string path = "ShopScreen/Items/" + std::to_string(idx - page.itemStartIdx);
    UIShopItem& item = cell(s, idx - page.itemStartIdx);
    EXPECT_EQ(item.AdText->text, "0/3");
    EXPECT_TRUE(on(item.Ad));
    tap(path);
    EXPECT_TRUE(on(s.BtnVideo));
    EXPECT_FALSE(on(s.BtnBuy));
    EXPECT_EQ(s.SteerWheelImg->sprite(), c->DataList[static_cast<size_t>(idx)].SteerWheel);
    EXPECT_EQ(s.GearStickImg->sprite(), c->DataList[static_cast<size_t>(idx)].GearStick);

    const std::string steer = "steer_" + std::to_string(idx);
    // Each round is one full video: tap, two frames for the show to reach the network, a watched
    // close, three frames for the result to arrive. Rounds 1 and 2 only raise the counter; round 3
    // also unlocks the item and puts it in use.
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        size_t from = w->recordCount();
        tap("ShopScreen/BtnVideo");
        w->frames(2);
        ASSERT_TRUE(network->playing);
        network->close(true);
        w->frames(3);
        EXPECT_EQ(c->DataList[static_cast<size_t>(idx)].VideoWatched, k);
        EXPECT_EQ(item.AdText->text, std::to_string(k) + "/3");
        EXPECT_EQ(c->DataList[static_cast<size_t>(idx)].Lock, k < 3);
        EXPECT_EQ(w->records("analytics", steer, from).size(), 2u) << "the video and the item, every time";
        const std::string saved = store().getString("ShopControls");
        // For k = 2 the entry reads Used false, Lock true, VideoWatched 2; for k = 3 it reads Used
        // true, Lock false, VideoWatched 3. The closing comma keeps a 3 from matching the start of
        // a longer number.
        const std::string entry = "{\"Index\":" + std::to_string(idx) + ",\"Used\":" + (k < 3 ? "false" : "true") +
                                  ",\"Lock\":" + (k < 3 ? "true" : "false") + ",\"VideoWatched\":" + std::to_string(k) +
                                  ",";
        EXPECT_NE(saved.find(entry), std::string::npos) << saved;
    }
    EXPECT_TRUE(c->DataList[static_cast<size_t>(idx)].Used);
    EXPECT_FALSE(on(item.Lock));
    EXPECT_FALSE(on(item.Ad));
    EXPECT_TRUE(on(item.CurrentIcon));
    EXPECT_FALSE(on(s.BtnVideo) || on(s.BtnBuy) || on(s.BtnBuyNoMoney));
}

TEST_F(ShopScreenTest, AVideoClosedEarlyChangesNothing) {
    std::shared_ptr<ShopCars> c = cars();
    int idx = -1;
    // Only the first six cars are searched, because the test taps without turning the page and
    // uses the index directly as the cell number.
    for (size_t i = 0; i < 6 && i < c->DataList.size(); ++i)
        if (c->DataList[i].WatchVideo && c->DataList[i].Lock && idx < 0) idx = static_cast<int>(i);
    ASSERT_GE(idx, 0) << "the first group of cars holds a video car";
    ShopScreen& s = open();
    tap("ShopScreen/Items/" + std::to_string(idx));
    ASSERT_TRUE(on(s.BtnVideo));
    const std::string saved = store().getString("ShopCars");
    size_t from = w->recordCount();
    tap("ShopScreen/BtnVideo");
    w->frames(2);
    network->close(false);
    w->frames(3);
    EXPECT_EQ(c->DataList[static_cast<size_t>(idx)].VideoWatched, 0);
    EXPECT_TRUE(c->DataList[static_cast<size_t>(idx)].Lock);
    EXPECT_EQ(store().getString("ShopCars"), saved);
    EXPECT_TRUE(w->records("analytics", "car_" + std::to_string(idx), from).empty());
}

// Cell 0 of the second group is item 0 + 6 = 6. The colours page follows the cars page's
// selection, even though that was made outside the first group.
TEST_F(ShopScreenTest, TheColoursPageShowsTheCarSelectedOnTheSecondGroup) {
    ShopScreen& s = open();
    ShopPage& carsPage = *s.m_currentPage.get();
    carsPage.NextPage();
    tap("ShopScreen/Items/0");
    EXPECT_EQ(carsPage.SelectedItemIdx, 6);
    tap("ShopScreen/Tabs/Colours");
    auto* colours = dynamic_cast<ShopPage_Colours*>(s.m_currentPage.get());
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(s.Title->text, "Colours");
    // Addresses are compared, not contents: the page must work on the catalogue's own entry, or
    // bought colours would change a copy.
    ASSERT_EQ(colours->ShopCarData(), &cars()->DataList[6]);
    const auto& expected = cars()->DataList[6].Colours;
    EXPECT_EQ(cellsOn(s), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(cell(s, static_cast<int>(i)).Icon->sprite(), expected[i].Icon);
        EXPECT_EQ(cell(s, static_cast<int>(i)).m_ShopColourData, &expected[i]);
    }
    EXPECT_EQ(s.Pages[1]->TabBg->color(), s.TabBgColors[0]);
    EXPECT_EQ(s.Pages[0]->TabBg->color(), s.TabBgColors[1]);
}

TEST_F(ShopScreenTest, BuyingAColourPutsItInUseOnItsCar) {
    // A reference into DataList, valid only as long as the list is not resized.
    ShopCarData& car = cars()->DataList[0];
    ASSERT_GE(car.Colours.size(), 2u);
    ASSERT_FALSE(car.Colours[1].WatchVideo);
    // Five coins above the price, so the remainder of 5 shows that exactly the price was taken.
    user().Coins.SetValue(car.Colours[1].Coin + 5);
    ShopScreen& s = open();
    tap("ShopScreen/Tabs/Colours");
    size_t from = w->recordCount();
    tap("ShopScreen/Items/1");
    tap("ShopScreen/BtnBuy");
    EXPECT_EQ(user().Coins.Value(), 5);
    EXPECT_EQ(car.GetCurrentColour(), 1);
    EXPECT_FALSE(car.Colours[0].Used);
    EXPECT_TRUE(on(cell(s, 1).CurrentIcon));
    EXPECT_FALSE(on(cell(s, 0).CurrentIcon));
    // The reported name joins the car index and the colour index: car 0, colour 1.
    EXPECT_EQ(w->records("analytics", "color_0_1", from).size(), 1u);
    // Colours are saved inside the cars' text, under the same key. The match runs to the closing
    // brace, so it covers the colour's whole entry with its empty sub-list.
    EXPECT_NE(store()
                  .getString("ShopCars")
                  .find("{\"Index\":1,\"Used\":true,\"Lock\":false,\"VideoWatched\":0,\"SubSaves\":[]}"),
              std::string::npos);
}

TEST_F(ShopScreenTest, TwoOverlaysWorkOnTheSameCatalogues) {
    user().Coins.SetValue(10000);
    ShopScreen& first = open();
    // Opened through the manager, so the first overlay stays open beneath.
    ShopScreen& second = open(false);
    ASSERT_NE(&first, &second);
    // The handlers are called directly instead of tapped, so that each action goes to the overlay
    // meant.
    second.ShopItems[1]->OnClick();
    second.OnClickBuy();
    EXPECT_FALSE(cars()->DataList[1].Lock);
    EXPECT_EQ(first.ShopItems[1]->m_ShopItemData, second.ShopItems[1]->m_ShopItemData);
    second.OnClickClose();
    w->frames(1);
    // Redraws the first overlay's cell from the shared data, which the second overlay's purchase
    // has changed.
    first.ShopItems[1]->Refresh();
    EXPECT_FALSE(on(first.ShopItems[1]->Lock));
    EXPECT_TRUE(on(first.ShopItems[1]->CurrentIcon));
}

TEST_F(ShopScreenTest, TheCloseButtonRemovesTheOverlay) {
    open();
    tap("ShopScreen/BtnClose");
    // Unlike open(), this doesn't skip children queued for destruction, and no extra frame is run:
    // the overlay must be gone from the list when the tap returns.
    for (engine::Transform* t : UIManager::Instance()->Top->transform().children())
        EXPECT_EQ(t->gameObject().getComponent<ShopScreen>(), nullptr);
}
