// Every operation of the analytics catalogue and the exact event it sends, from one table.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/analytics/GAWrapper.h"
#include "tests/game/analytics/AnalyticsFixture.h"

namespace {
// One catalogue entry: a label, the call itself and the expected text. Rows are filled by
// position, so the order of these members must match the order in the table. Both text members
// point at string literals, which live for the whole program, so a row owns no text.
struct Row {
    // Printed only when a check fails and never executed, so it has to be kept in step with the
    // lambda by hand. It includes the arguments because several operations appear twice:
    // PE_TreasureClick(true, 28) and PE_TreasureClick(false, 28) could not be told apart by name
    // alone.
    const char* call;
    // Receives the wrapper when the row is run, so the lambdas capture nothing. The Ad_ rows leave
    // the parameter unnamed and call static functions through the class, while the other rows use
    // the object they are given.
    std::function<void(GAWrapper&)> send;
    // Compared as a whole string, so field order, letter case and spaces all count:
    // "homepage:enter" and "homePage: enter" are two different ids here. It starts without a comma
    // because TraceLines strips the leading one from the record's fields.
    const char* event;  // the trace fields of the one event it sends
};
}  // namespace

// Runs the table against a single wrapper, checking the trace after each call and the store once
// at the end. Since the wrapper is shared, an operation that left state behind could change what a
// later row sends. A new operation needs a row of its own here; nothing in the test finds
// operations that the table lacks.
TEST_F(AnalyticsFixture, EveryCatalogueOperationSendsExactlyItsEvent) {
    // The component's start-up runs inside this call, before any row. Whatever it reports lands in
    // the same trace and store as the rows' events, which is why the loop clears the trace first
    // and the store check accepts extra records.
    GAWrapper& g = makeWrapper();
    // Arguments are chosen so that a mix-up shows. PE_ResetClickCount(7, 0) must send "0" before
    // "7", the reverse of its parameters, while PE_ShopGetColor(2, 5) keeps their order as
    // "color_2_5". Operations with a bool have a row for each value, as the flag selects a text
    // such as "video" or "no". Numbers do not always travel as text: OnProgressionStart(1) sends
    // "1" in texts, but PE_VideoRevive(16) sends "score":16. Resource rows also fix direction and
    // amount: RE_VideoTwoKey gives a Source of 2, and RE_ShopBuySkin(6, 300) a Sink of 300.
    const std::vector<Row> rows = {
        {"DE_Enter()", [](GAWrapper& w) { w.DE_Enter(); }, R"("event":"design","id":"homepage:enter")"},
        {"DE_Sound()", [](GAWrapper& w) { w.DE_Sound(); }, R"("event":"design","id":"homepage:set:sound")"},
        {"DE_Vibrate()", [](GAWrapper& w) { w.DE_Vibrate(); }, R"("event":"design","id":"homepage:set:vibrate")"},
        {"DE_Shop()", [](GAWrapper& w) { w.DE_Shop(); }, R"("event":"design","id":"homepage:shop")"},
        {"DE_ShopRandom()", [](GAWrapper& w) { w.DE_ShopRandom(); }, R"("event":"design","id":"homepage:shop:random")"},
        {"DE_ShopSelect(7)", [](GAWrapper& w) { w.DE_ShopSelect(7); },
         R"("event":"design","id":"homepage:shop:skin_7")"},
        {"DE_PushEnter()", [](GAWrapper& w) { w.DE_PushEnter(); }, R"("event":"design","id":"push:enter")"},
        {"HomePageGamePageLevelRepeatDead(12, 3)", [](GAWrapper& w) { w.HomePageGamePageLevelRepeatDead(12, 3); },
         R"("event":"design","id":"homePage:gamePage:repeat:repeat_12:3")"},
        {"OnUserEnterMainPageClickButtonDesignEvent()",
         [](GAWrapper& w) { w.OnUserEnterMainPageClickButtonDesignEvent(); },
         R"("event":"design","id":"homePage: enter")"},
        {"Ad_Banner_Req_Times()", [](GAWrapper&) { GAWrapper::Ad_Banner_Req_Times(); },
         R"("event":"design","id":"banner:request")"},
        {"Ad_Banner_Loaded_Times(\"MAX\")", [](GAWrapper&) { GAWrapper::Ad_Banner_Loaded_Times("MAX"); },
         R"("event":"design","id":"banner:filling:MAX")"},
        {"Ad_Banner_Show_Times(\"MAX\")", [](GAWrapper&) { GAWrapper::Ad_Banner_Show_Times("MAX"); },
         R"("event":"design","id":"banner:show:MAX")"},
        {"Ad_Banner_Click_Times(\"MAX\")", [](GAWrapper&) { GAWrapper::Ad_Banner_Click_Times("MAX"); },
         R"("event":"design","id":"banner:click:MAX")"},
        {"Ad_Inter_Req_Times()", [](GAWrapper&) { GAWrapper::Ad_Inter_Req_Times(); },
         R"("event":"design","id":"inter:request")"},
        {"Ad_Inter_Loaded_Times(\"X\")", [](GAWrapper&) { GAWrapper::Ad_Inter_Loaded_Times("X"); },
         R"("event":"design","id":"inter:filling:X")"},
        {"Ad_Inter_Show_Times(\"X\")", [](GAWrapper&) { GAWrapper::Ad_Inter_Show_Times("X"); },
         R"("event":"design","id":"inter:show:X")"},
        {"Ad_Inter_Show_Times(\"X\", 12)", [](GAWrapper&) { GAWrapper::Ad_Inter_Show_Times("X", 12); },
         R"("event":"design","id":"inter:show:12:X")"},
        {"Ad_Inter_Click_Times(\"X\")", [](GAWrapper&) { GAWrapper::Ad_Inter_Click_Times("X"); },
         R"("event":"design","id":"inter:click:X")"},
        {"Ad_Reward_Req_Times()", [](GAWrapper&) { GAWrapper::Ad_Reward_Req_Times(); },
         R"("event":"design","id":"reward:request")"},
        {"Ad_Reward_Loaded_Times(\"Y\")", [](GAWrapper&) { GAWrapper::Ad_Reward_Loaded_Times("Y"); },
         R"("event":"design","id":"reward:filling:Y")"},
        {"Ad_Reward_Show_Times(\"Y\")", [](GAWrapper&) { GAWrapper::Ad_Reward_Show_Times("Y"); },
         R"("event":"design","id":"reward:show:Y")"},
        {"Ad_Reward_Click_Times(\"Y\")", [](GAWrapper&) { GAWrapper::Ad_Reward_Click_Times("Y"); },
         R"("event":"design","id":"reward:click:Y")"},
        {"OnProgressionStart(1)", [](GAWrapper& w) { w.OnProgressionStart(1); },
         R"("event":"progression","status":"start","texts":["game","level","1"])"},
        {"PE_StartGameTimes(2)", [](GAWrapper& w) { w.PE_StartGameTimes(2); },
         R"("event":"progression","status":"start","texts":["game","times","2"])"},
        {"PE_StartGamePeople(3)", [](GAWrapper& w) { w.PE_StartGamePeople(3); },
         R"("event":"progression","status":"start","texts":["game","people","3"])"},
        {"PE_CompleteGamePeople(4)", [](GAWrapper& w) { w.PE_CompleteGamePeople(4); },
         R"("event":"progression","status":"complete","texts":["game","people","4"])"},
        {"OnProgressionComplete(5)", [](GAWrapper& w) { w.OnProgressionComplete(5); },
         R"("event":"progression","status":"complete","texts":["game","level","5"])"},
        {"PE_ResetClickCount(7, 0)", [](GAWrapper& w) { w.PE_ResetClickCount(7, 0); },
         R"("event":"progression","status":"complete","texts":["continuePage2","0","7"])"},
        {"PE_FailGameTimes(8)", [](GAWrapper& w) { w.PE_FailGameTimes(8); },
         R"("event":"progression","status":"fail","texts":["game","times","8"])"},
        {"PE_FailGamePeople(9)", [](GAWrapper& w) { w.PE_FailGamePeople(9); },
         R"("event":"progression","status":"fail","texts":["game","people","9"])"},
        {"OnProgressionFailScore(10)", [](GAWrapper& w) { w.OnProgressionFailScore(10); },
         R"("event":"progression","status":"fail","texts":["game","level","10"])"},
        {"OnProgressionClickNextLevel(11)", [](GAWrapper& w) { w.OnProgressionClickNextLevel(11); },
         R"("event":"progression","status":"complete","texts":["resultPage","next level","11"])"},
        {"PE_ResetClick(12)", [](GAWrapper& w) { w.PE_ResetClick(12); },
         R"("event":"progression","status":"complete","texts":["continuePage","replay","12"])"},
        {"PE_CompleteReplaypageTimes(13)", [](GAWrapper& w) { w.PE_CompleteReplaypageTimes(13); },
         R"("event":"progression","status":"complete","texts":["replaypage","times","13"])"},
        {"PE_ClickShop(14)", [](GAWrapper& w) { w.PE_ClickShop(14); },
         R"("event":"progression","status":"start","texts":["shop_click","14"])"},
        {"PE_ShopGetCar(3)", [](GAWrapper& w) { w.PE_ShopGetCar(3); },
         R"("event":"progression","status":"start","texts":["shop_car","car_3"])"},
        {"PE_ShopGetControl(4)", [](GAWrapper& w) { w.PE_ShopGetControl(4); },
         R"("event":"progression","status":"start","texts":["shop_steer","steer_4"])"},
        {"PE_ShopGetColor(2, 5)", [](GAWrapper& w) { w.PE_ShopGetColor(2, 5); },
         R"("event":"progression","status":"start","texts":["shop_color","color_2_5"])"},
        {"PE_VideoReviveClick(true, 15)", [](GAWrapper& w) { w.PE_VideoReviveClick(true, 15); },
         R"("event":"progression","status":"fail","texts":["Continue_get","video","15"])"},
        {"PE_VideoReviveClick(false, 15)", [](GAWrapper& w) { w.PE_VideoReviveClick(false, 15); },
         R"("event":"progression","status":"fail","texts":["Continue_get","no","15"])"},
        {"PE_VideoRevive(16)", [](GAWrapper& w) { w.PE_VideoRevive(16); },
         R"("event":"progression","status":"fail","texts":["revival_get","rewardVideo","people"],"score":16)"},
        {"PE_FailPageInterstitialOnClickRestart(17)", [](GAWrapper& w) { w.PE_FailPageInterstitialOnClickRestart(17); },
         R"("event":"progression","status":"fail","texts":["ReplayPage2","replay","17"])"},
        {"PE_SuccessPageInterstitialOnClickNext(18)", [](GAWrapper& w) { w.PE_SuccessPageInterstitialOnClickNext(18); },
         R"("event":"progression","status":"complete","texts":["ReplayPage","carry","18"])"},
        {"PE_SkipClick(19)", [](GAWrapper& w) { w.PE_SkipClick(19); },
         R"("event":"progression","status":"complete","texts":["skip_get","rewardVideo","people"],"score":19)"},
        {"PE_CarSkinClick(20)", [](GAWrapper& w) { w.PE_CarSkinClick(20); },
         R"("event":"progression","status":"complete","texts":["carskin_get","rewardVideo","people"],"score":20)"},
        {"PE_GoldClick(21)", [](GAWrapper& w) { w.PE_GoldClick(21); },
         R"("event":"progression","status":"complete","texts":["mcoin_get","rewardVideo","people"],"score":21)"},
        {"Guide1_Straight()", [](GAWrapper& w) { w.Guide1_Straight(); },
         R"("event":"progression","status":"complete","texts":["guide1_straight","people"])"},
        {"Guide2_Right()", [](GAWrapper& w) { w.Guide2_Right(); },
         R"("event":"progression","status":"complete","texts":["guide2_right","people"])"},
        {"Guide3_Left()", [](GAWrapper& w) { w.Guide3_Left(); },
         R"("event":"progression","status":"complete","texts":["guide3_left","people"])"},
        {"Guide4_Shift()", [](GAWrapper& w) { w.Guide4_Shift(); },
         R"("event":"progression","status":"complete","texts":["guide4_shift","people"])"},
        {"Guide5_Revers()", [](GAWrapper& w) { w.Guide5_Revers(); },
         R"("event":"progression","status":"complete","texts":["guide5_revers","people"])"},
        {"PE_HeartHitTimes(22)", [](GAWrapper& w) { w.PE_HeartHitTimes(22); },
         R"("event":"progression","status":"complete","texts":["hitheart","times","22"])"},
        {"PE_UndoClick(23)", [](GAWrapper& w) { w.PE_UndoClick(23); },
         R"("event":"progression","status":"complete","texts":["continuePage3","Undo","23"])"},
        {"PE_SkinRewardClick(true, 24)", [](GAWrapper& w) { w.PE_SkinRewardClick(true, 24); },
         R"("event":"progression","status":"complete","texts":["Skin_get","use","24"])"},
        {"PE_SkinRewardClick(false, 24)", [](GAWrapper& w) { w.PE_SkinRewardClick(false, 24); },
         R"("event":"progression","status":"complete","texts":["Skin_get","no","24"])"},
        {"PE_SKinRewardGet(25)", [](GAWrapper& w) { w.PE_SKinRewardGet(25); },
         R"("event":"progression","status":"complete","texts":["SkinGet_page","25"])"},
        {"PE_CoinReviveClick(true, 26)", [](GAWrapper& w) { w.PE_CoinReviveClick(true, 26); },
         R"("event":"progression","status":"fail","texts":["continuePage","gold","26"])"},
        {"PE_CoinReviveClick(false, 26)", [](GAWrapper& w) { w.PE_CoinReviveClick(false, 26); },
         R"("event":"progression","status":"fail","texts":["continuePage","no","26"])"},
        {"PE_DoubleCoinClick(true, 27)", [](GAWrapper& w) { w.PE_DoubleCoinClick(true, 27); },
         R"("event":"progression","status":"complete","texts":["resultPage","rewardVideo","27"])"},
        {"PE_DoubleCoinClick(false, 27)", [](GAWrapper& w) { w.PE_DoubleCoinClick(false, 27); },
         R"("event":"progression","status":"complete","texts":["resultPage","no","27"])"},
        {"PE_TreasureClick(true, 28)", [](GAWrapper& w) { w.PE_TreasureClick(true, 28); },
         R"("event":"progression","status":"complete","texts":["treasurePage","video","28"])"},
        {"PE_TreasureClick(false, 28)", [](GAWrapper& w) { w.PE_TreasureClick(false, 28); },
         R"("event":"progression","status":"complete","texts":["treasurePage","no","28"])"},
        {"PE_DoubleCoinGet(29)", [](GAWrapper& w) { w.PE_DoubleCoinGet(29); },
         R"("event":"progression","status":"complete","texts":["rewardVideo_page","29"])"},
        {"PE_TreasureGet(30)", [](GAWrapper& w) { w.PE_TreasureGet(30); },
         R"("event":"progression","status":"complete","texts":["treasureGet_page","30"])"},
        {"PE_CoinReive(31)", [](GAWrapper& w) { w.PE_CoinReive(31); },
         R"("event":"progression","status":"fail","texts":["continuePage","life_get","31"])"},
        {"PE_Skip(32)", [](GAWrapper& w) { w.PE_Skip(32); },
         R"("event":"progression","status":"complete","texts":["skip_get","videoAd","32"])"},
        {"PE_ReviveTimeClick(true, 33)", [](GAWrapper& w) { w.PE_ReviveTimeClick(true, 33); },
         R"("event":"progression","status":"fail","texts":["timePage","timevideo","33"])"},
        {"PE_ReviveTimeClick(false, 33)", [](GAWrapper& w) { w.PE_ReviveTimeClick(false, 33); },
         R"("event":"progression","status":"fail","texts":["timePage","no","33"])"},
        {"PE_ReviveTime(34)", [](GAWrapper& w) { w.PE_ReviveTime(34); },
         R"("event":"progression","status":"fail","texts":["timevideo_Page","time_video","34"])"},
        {"PE_ChallengeFail(35, true)", [](GAWrapper& w) { w.PE_ChallengeFail(35, true); },
         R"("event":"progression","status":"fail","texts":["continuePage3","time","35"])"},
        {"PE_ChallengeFail(35, false)", [](GAWrapper& w) { w.PE_ChallengeFail(35, false); },
         R"("event":"progression","status":"fail","texts":["continuePage3","bomb","35"])"},
        {"RE_VideRevive()", [](GAWrapper& w) { w.RE_VideRevive(); },
         R"("event":"resource","flow":"Source","currency":"life","amount":1,"itemType":"Continue","itemId":"videoAd")"},
        {"RE_ShopGoldBuySteerWheel(4, 250)", [](GAWrapper& w) { w.RE_ShopGoldBuySteerWheel(4, 250); },
         R"("event":"resource","flow":"Sink","currency":"gold","amount":250,"itemType":"steer_get","itemId":"steer_4")"},
        {"RE_ShopVideoGotSteerWheel(4)", [](GAWrapper& w) { w.RE_ShopVideoGotSteerWheel(4); },
         R"("event":"resource","flow":"Sink","currency":"videoAd","amount":1,"itemType":"steer_get","itemId":"steer_4")"},
        {"RE_ShopVideoGotCar(3)", [](GAWrapper& w) { w.RE_ShopVideoGotCar(3); },
         R"("event":"resource","flow":"Sink","currency":"videoAd","amount":1,"itemType":"car_get","itemId":"car_3")"},
        {"RE_ShopVideoGotColor(2, 5)", [](GAWrapper& w) { w.RE_ShopVideoGotColor(2, 5); },
         R"("event":"resource","flow":"Sink","currency":"videoAd","amount":1,"itemType":"color_get","itemId":"color_2_5")"},
        {"RE_VideoSkin()", [](GAWrapper& w) { w.RE_VideoSkin(); },
         R"("event":"resource","flow":"Source","currency":"skin","amount":1,"itemType":"Skin_get","itemId":"videoAd")"},
        {"RE_TimeRevive()", [](GAWrapper& w) { w.RE_TimeRevive(); },
         R"("event":"resource","flow":"Source","currency":"time","amount":5,"itemType":"continue","itemId":"videoAd")"},
        {"RE_ShopBuySkin(6, 300)", [](GAWrapper& w) { w.RE_ShopBuySkin(6, 300); },
         R"("event":"resource","flow":"Sink","currency":"gold","amount":300,"itemType":"skin","itemId":"skin_6")"},
        {"RE_VideoDoubleCoin()", [](GAWrapper& w) { w.RE_VideoDoubleCoin(); },
         R"("event":"resource","flow":"Source","currency":"chance","amount":1,"itemType":"bonus_coins","itemId":"videoAd")"},
        {"RE_VideoTwoKey()", [](GAWrapper& w) { w.RE_VideoTwoKey(); },
         R"("event":"resource","flow":"Source","currency":"key","amount":2,"itemType":"key_get","itemId":"videoAd")"},
        {"RE_ShopVideoSkin()", [](GAWrapper& w) { w.RE_ShopVideoSkin(); },
         R"("event":"resource","flow":"Source","currency":"skin","amount":1,"itemType":"skin_get","itemId":"ramdom_video")"},
        {"RE_CoinRevive()", [](GAWrapper& w) { w.RE_CoinRevive(); },
         R"("event":"resource","flow":"Source","currency":"life","amount":1,"itemType":"continue","itemId":"gold")"},
        {"RE_VideoSkip()", [](GAWrapper& w) { w.RE_VideoSkip(); },
         R"("event":"resource","flow":"Source","currency":"skip","amount":1,"itemType":"skip_get","itemId":"videoAd")"},
    };
    for (const Row& row : rows) {
        // Drops the previous row's line, and for the first row anything start-up traced. Without
        // it the size check would count old events and index 0 would hold the wrong one.
        trace.lines.clear();
        // No frame is run after the call, so the event must be traced before the operation
        // returns. Putting the send off to a later frame would make the next check see an empty
        // list.
        row.send(g);
        // Zero events and two events both fail. This has to be an ASSERT because the next line
        // reads element 0, which does not exist in an empty list. A failure here ends the whole
        // test, so the rows after it are not tried.
        ASSERT_EQ(trace.lines.size(), 1u) << row.call;
        // A wrong text is reported with its call and the loop goes on, so one run can list several
        // mismatched rows. The comparison is by content, since the left side is a std::string.
        EXPECT_EQ(trace.lines[0], row.event) << row.call;
    }
    // Each went to the store as well, in the order sent.
    service->flush();
    // Read only after the flush, so that events still waiting to be written are in the store by
    // now.
    auto stored = service->store().readAll();
    // A lower bound and not an exact count, because the store is not cleared between start-up and
    // the rows as the trace is. The table is not empty, so passing this also guarantees that
    // back() below has an element to return.
    ASSERT_GE(stored.size(), rows.size());
    // The store keeps the fields as a complete JSON object while the trace text is bare, hence the
    // added braces: the last row becomes {"event":"resource","flow":"Source","currency":"skip",
    // and so on up to the closing brace. Only this last record is compared, so the table's final
    // row must also be the last event sent before the flush.
    EXPECT_EQ(stored.back().fields, std::string("{") + rows.back().event + "}");
}

// Ad events can be sent with no wrapper in the scene. The static operations still have the
// analytics service, which the fixture installs in SetUp, so what is missing here is only the
// component.
TEST_F(AnalyticsFixture, AdOperationsNeedNoLiveAnalyticsObject) {
    // Guards the premise: makeWrapper is not called in this test, and an instance left over from
    // an earlier one would let the checks below pass without showing anything. The fixture's
    // TearDown destroys each run with its objects, so none should remain.
    ASSERT_EQ(GAWrapper::Instance(), nullptr);
    GAWrapper::Ad_Inter_Show_Times("X");
    // The overload with a number puts it between "show" and the network name, giving
    // "inter:show:12:X" instead of "inter:show:X". Both overloads are called because each has to
    // work without the object.
    GAWrapper::Ad_Inter_Show_Times("X", 12);
    // Comparing the whole list checks text, count and order together. The collector is built with
    // the fixture, before SetUp starts the world, and is never cleared here, so this also requires
    // that starting the world and service traces no analytics event of its own.
    EXPECT_EQ(trace.lines, (std::vector<std::string>{R"("event":"design","id":"inter:show:X")",
                                                     R"("event":"design","id":"inter:show:12:X")"}));
}
