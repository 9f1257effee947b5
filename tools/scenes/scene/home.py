"""The home scene: title, a dressed baby, Play, the sound switch, the service buttons of the
top bar and the home pop-ups."""
from baby import baby_instance
from kit import (STRETCH, TOP_LEFT, TOP_RIGHT, WHITE, background, camera, canvas, comp, image,
                 obj, on_click, rect, text)
from parents import corner, gate, panel
from pieces import block_all, clicks, curtain, label_button, popup

NAME = "HomeScene"


SERVICE_SIZE = (120, 120)


def service_button(name, sprite, kind, method, pos, anchor, children=(), clickable=True):
    # one size for the whole row: the larger more-games disc of the selection screen would
    # reach down onto the title banner on a 4:3 screen
    b = obj(name, rect(pos, SERVICE_SIZE, anchor), [comp("Image", sprite=sprite)], children)
    if clickable:  # the service button's own ButtonMgr answers the tap
        b["components"].append(comp("Button", onClick=[on_click(b, method)]))
    b["components"].append(comp("ButtonMgr", name=kind))
    return b


def build():
    cam = camera()
    cv = canvas([])
    # top-left: exit, privacy, age; top-right: language, clean, service, more, reward
    age_children = [
        image("img", "My/Textrues/8", size=(100, 100)),
        text("Text", "18+", size=(110, 70), font=42, color=WHITE, key="age_text", outline="#B03A3A"),
    ]
    top = [
        service_button("BtnExit", "UI/btn_exit", "EXIT", "exit", (90, -90), TOP_LEFT),
        service_button("BtnPrivacy", "UI/btn_privacy", "YINSI", "clickYS", (230, -90), TOP_LEFT),
        service_button("BtnAge", "UI/btn_age", "AGE", "ClickAge", (370, -90), TOP_LEFT, age_children),
        service_button("AgeBadge", "My/Textrues/8", "AgeBt", "", (500, -90), TOP_LEFT, clickable=False),
        service_button("BtnLang", "UI/btn_lang", "LANG", "changeLang", (-90, -90), TOP_RIGHT),
        service_button("BtnClean", "UI/btn_clean", "Clean", "Clean", (-230, -90), TOP_RIGHT),
        service_button("BtnKefu", "UI/btn_kefu", "KEFU", "", (-370, -90), TOP_RIGHT, clickable=False),
        service_button("BtnMore", "UI/btn_more", "MOREGAME", "more", (-520, -90), TOP_RIGHT),
        service_button("BtnReward", "UI/btn_reward", "REWARD", "clickReward", (-660, -90), TOP_RIGHT),
    ]
    top_bar = obj("TopBar", STRETCH, children=top)
    # 0.78: on a 4:3 screen the banner's middle keeps clear of the age coin beside it and its
    # ribbon ends hang below the row of corner buttons
    title = image("Title", "UI/title_banner", pos=(0, -208), anchor=(0.5, 1), scale=[0.78, 0.78], children=[
        text("TitleText", "宝宝托儿所", pos=(0, 12), size=(820, 150), font=96, color=WHITE,
             key="title", outline="#D0607E")])
    # the home scene's baby only greets the child: home plays on without it
    baby = baby_instance((-330, -60), 0.95, baby_set=2, dressed=["BabyClothes"], optional=True)
    play = obj("PlayButton", rect((390, -90), (340, 340)),
               [comp("Image", sprite="UI/btn_play"), comp("Button", onClick=[on_click(cam, "btnPlayClick")]),
                comp("Animator", controller="pulse")])
    on = image("On", "UI/btn_sound_on")
    off = obj("Off", rect((0, 0), (150, 150)), [comp("Image", sprite="UI/btn_sound_off", enabled=False)])
    sound = obj("SoundBtn", rect((-110, 110), (150, 150), (1, 0)),
                [comp("Image", sprite=None, color=[1, 1, 1, 0], raycastTarget=True),
                 comp("Button", onClick=[on_click(cam, "btnSoundClicked")])], [on, off])
    rate = popup("PopUpRate", cv, "rate_title", "给我们评分", "rate_msg", "喜欢宝宝托儿所吗？给我们五颗星吧！", [
        label_button("ButtonLater", cv, "ClosePopUpMenuEsc", "later", "以后再说", arg="PopUpRate")],
        extra=[comp("Rate")])
    # the day's gift: due once a day from the second day of play; collecting closes it
    collect = label_button("ButtonCollect", None, "Collect", "collect", "领取")
    daily = popup("DailyReward", cv, "daily_title", "每日奖励", "daily_msg", "今天的小礼物准备好啦！", [
        image("Gift", "UI/btn_reward", pos=(0, 150), size=(150, 150)), collect],
        extra=[comp("DailyRewards")])
    clicks(collect, daily, "Collect")
    message = popup("PopUpMessage", cv, None, "提示", None, "", [
        label_button("ButtonOk", cv, "ClosePopUpMenuEsc", "ok", "好的", arg="PopUpMessage")])
    # the parents' corner: held for 2 s, then the grown-up's task (also before every service
    # button that leaves the game), then the parents' panel
    parents = panel(cv)
    popups = obj("PopUps", STRETCH, children=[rate, daily, message, parents, gate(cv)])
    blocker = block_all()
    cam["components"].append(comp("HomeScene", SoundOn=on, SoundOff=off, babyC=baby))
    cv.add(background("Backgrounds/bg_home"), title, baby, play, sound, top_bar, corner(parents), popups,
           blocker, curtain())
    cv["components"].append(comp("MenuManager", ratePopUp=rate, BlockAll=blocker))
    return [cam, cv]
