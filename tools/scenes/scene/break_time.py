"""The break screen: when the play-time reminder is up, the next finished minigame leads here.
A calm night: the sky, the moon and a few stars, the baby asleep, a soft lullaby. Only the
grown-up's task (behind the small button in the corner) goes on to the selection."""
from baby import baby_instance
from kit import BOTTOM_LEFT, STRETCH, WHITE, camera, canvas, comp, image, obj, on_click, rect, text
from parents import gate
from pieces import block_all, curtain

NAME = "BreakTime"

STARS = [(-620, 330, 1.0), (-430, 430, 0.7), (-200, 250, 0.8), (210, 290, 0.6), (620, 120, 0.8),
         (-760, 80, 0.6), (760, 420, 0.7), (-520, -60, 0.5), (860, -120, 0.6)]


def build():
    cam = camera()
    cv = canvas([])
    sky = image("Sky", "Parents/night_sky", size=(0, 0))
    sky["rect"] = dict(STRETCH)
    stars = obj("Stars", STRETCH, children=[
        image("Star%d" % i, "Parents/star", pos=(x, y), size=(60 * s, 60 * s))
        for i, (x, y, s) in enumerate(STARS)])
    moon = image("Moon", "Parents/moon", pos=(430, 230), size=(400, 400))
    cloud = image("Cloud", "Parents/cloud", pos=(0, -396), size=(760, 282))  # its foot just above the screen's edge
    baby = baby_instance((0, -150), 0.8, baby_set=2, dressed=["BabyClothes"])
    title = text("Title", "该休息啦", pos=(0, -90), size=(900, 120), font=80, color=WHITE,
                 key="break_title", anchor=(0.5, 1), outline="#3B4A7A")
    # the grown-up's way on: a tap opens the task (it is no use to a small child)
    grown_up = obj("ParentsButton", rect((90, 90), (120, 120), BOTTOM_LEFT),
                   [comp("Image", sprite="Parents/corner"),
                    comp("Button", onClick=[on_click(cam, "AskToGoOn")])])
    lullaby = obj("Lullaby", components=[comp("AudioSource", clip="sounds/Record3", volume=0,
                                              loop=True)])
    popups = obj("PopUps", STRETCH, children=[gate(cv)])
    blocker = block_all()
    cam["components"].append(comp("BreakTime", lullaby=lullaby, babyC=baby))
    cv.add(sky, stars, moon, cloud, baby, title, grown_up, popups, blocker, curtain())
    cv["components"].append(comp("MenuManager", BlockAll=blocker))
    return [cam, cv, lullaby]
