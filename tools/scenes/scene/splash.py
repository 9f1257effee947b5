"""The splash scene: the health notice, and the objects that live for the whole run."""
from kit import STRETCH, background, camera, canvas, comp, image, obj, text
from pieces import shared_objects

NAME = "Splash"

HEALTH_LINES = [
    ("health_1", "抵制不良游戏，拒绝盗版游戏。"),
    ("health_2", "注意自我保护，谨防受骗上当。"),
    ("health_3", "适度游戏益脑，沉迷游戏伤身。"),
    ("health_4", "合理安排时间，享受健康生活。"),
    ("health_5", "小朋友请在家长陪同下游戏。"),
    ("health_6", "每次游戏不宜太久，记得休息眼睛。"),
]


def build():
    lines = [text("Line%d" % (i + 1), value, pos=(0, 150 - i * 78), size=(1300, 72), font=50,
                  key=key) for i, (key, value) in enumerate(HEALTH_LINES)]
    # 0.9: the 1500-wide card keeps a margin on 4:3 screens (1440 canvas units across)
    card = image("Card", "UI/notice_card", scale=0.9, children=[
        text("Title", "健康游戏忠告", pos=(0, 300), size=(1100, 100), font=72, color="#3E7D62",
             key="health_title")] + lines)
    health = obj("health", STRETCH,
                 [comp("Image", sprite=None, color=[1, 0.965, 0.9, 1], raycastTarget=True)], [card])
    return [
        camera(comp("SplashScene"), comp("Health", health=health)),
        canvas([background("Backgrounds/bg_splash"), health]),
    ] + shared_objects()
