"""The night nursery that bedtime ("Minigame 3") and the lullaby ("Minigame 8") share: the room,
the bedside lamp with its pull cord (the whole room darkens when it is switched off), the cradle
with the baby in it and the blanket, the top strip with its arrows, the sleep particles, and
their animations. Positions are canvas units from the middle of the screen."""
from anim import clip, controller, curve
from baby import baby_instance
from kit import STRETCH, comp, image, invisible_hit_area, obj, on_click, rect

STRIP_Y = 330          # the strip's middle, under the progress bar
ITEM_W = 170           # one item of the strip (the layout puts them side by side)
VIEW_W = 4 * ITEM_W    # four items show at a time; an arrow's cap hides the fifth
CRADLE = (0, -280)     # the cradle's swing is measured from the middle of the screen
LAMP = (-560, -110)
BABY_SCALE = 0.55
BABY_IN_CRADLE = (0, 150)   # the baby's middle in the cradle
MOUTH = (0, 22)             # baby units, from the baby's middle
HAND = (230, 80)   # by the baby's head, above the blanket


def lamp(cord_component):
    """The lamp: its Animator ("lamp") darkens the room in "On" (the light is off) and lights it
    in "Off"; the cord is the LampHandle the child taps."""
    night = image("Night", "Bedroom/night_shade", size=(0, 0), color=[1, 1, 1, 0])
    night["rect"] = dict(STRETCH)
    glow = image("Glow", "Bedroom/lamp_glow", pos=(LAMP[0], LAMP[1] + 80), size=(760, 760))
    pic = image("LampPic", "Bedroom/lamp", pos=LAMP)
    cord = image("LampHandle", "Bedroom/lamp_cord", pos=(LAMP[0] + 95, LAMP[1] - 10), raycast=True,
                 extra=[cord_component])
    # a bigger hit area around the cord for small fingers
    cord["children"] = [obj("HitArea", rect((0, -20), (150, 220)), [invisible_hit_area()])]
    # the dark is drawn last: it dims the lamp too, and lets taps through to the cord
    room = obj("Lamp", STRETCH, [comp("Animator", controller="lamp")], [glow, pic, cord, night])
    clip("lamp_lit", 0.3, [curve("Night", "alpha", [(0, 0)]), curve("Glow", "alpha", [(0, 1)])], loop=True)
    clip("lamp_dark", 0.4, [curve("Night", "alpha", [(0, 0), (0.4, 0.5)]),
                            curve("Glow", "alpha", [(0, 1), (0.3, 0)])])
    controller("lamp", [], [{"name": "Off", "clip": "lamp_lit"}, {"name": "On", "clip": "lamp_dark"}],
               [], default="Off")
    return room


def cradle(components, baby_set, extra_children=(), with_blanket=True):
    """The cradle with the baby in it, the toy's and pacifier's places on the baby, the blanket
    (folded on the rim; pulled up it covers the baby to the chest), and the front with the
    rockers. `components`: the cradle's own scripts (the bedtime cradle rocks)."""
    toy_place = obj("ToyPlace", rect(HAND, (0, 0)))
    cucla = obj("Cucla", rect(MOUTH, (0, 0)))
    baby = baby_instance(BABY_IN_CRADLE, scale=BABY_SCALE, baby_set=baby_set,
                         children=[toy_place, cucla])
    cover = obj("CoverPose", rect((0, 60), (0, 0)))
    cover["scale"] = [1.0, 1.75]
    blanket = image("Blanket", "Bedroom/blanket", pos=(0, 0), size=(660, 90), raycast=True,
                    extra=[comp("ItemAction", gamePhaseState="Blanket", bDragForAction=True, EndPos=cover)])
    back = image("CradleBack", "Bedroom/cradle_back", pos=(0, 60), size=(620, 360))
    front = image("CradleFront", "Bedroom/cradle_front", pos=(0, -60), size=(660, 300))
    root = obj("Cradle", rect(CRADLE, (680, 420)), [invisible_hit_area()] + list(components),
               [back, baby] + list(extra_children) + [front] + ([blanket, cover] if with_blanket else []))
    return root, baby, blanket, toy_place, cucla


def mobile():
    """The mobile over the cradle: a tap swings it and plays the chimes."""
    m = image("CradleDecoration", "Bedroom/mobile", pos=(0, 150), size=(200, 187), raycast=True,
              extra=[comp("ItemAction", gamePhaseState="CradleDecoration", bClickForAction=True),
                     comp("Animator", controller="decorations")])
    m["rect"]["pivot"] = [0.5, 1.0]
    m["rect"]["pos"] = [0, 226]  # hung just below the strip
    clip("decorations_idle", 1.0, [curve("", "rotation", [(0, 0)])], loop=True)
    clip("decorations_swing", 1.6, [curve("", "rotation", [(0, 0), (0.3, 9), (0.7, -7), (1.1, 4), (1.6, 0)])])
    controller("decorations", [{"name": "tDecorations", "type": "trigger"}],
               [{"name": "Idle", "clip": "decorations_idle"}, {"name": "Swing", "clip": "decorations_swing"}],
               [{"from": "any", "to": "Swing", "conditions": [{"param": "tDecorations", "mode": "if"}], "duration": 0},
                {"from": "Swing", "to": "Idle", "exitTime": 1.0, "duration": 0}], default="Idle")
    return m


def strip_item(name, sprite, item_pref, holder, targets, **fields):
    """One item of the strip: a TopMenuItem on a hit area, its picture the first child."""
    return obj(name, rect((0, 0), (ITEM_W, ITEM_W)),
               [invisible_hit_area(), comp("TopMenuItem", itemPref=item_pref, ActiveItemHolder=holder,
                                           TargetPoint=targets, **fields)],
               [image("Pic", sprite, size=(140, 140))])


def top_strip(items):
    """The strip (TopMenu and TopMenuButtons on it, Animator "topMenu"): the scroll view with the
    items side by side, and an arrow on each end (press: scroll, release: stop)."""
    content = obj("Content", rect((0, 0), (len(items) * ITEM_W, ITEM_W), (0, 0.5), pivot=(0, 0.5)),
                  [comp("HorizontalLayoutGroup", spacing=0, fitContentWidth=True)], items)
    view = obj("View", rect((0, 0), (VIEW_W, 190)), [comp("ScrollRect", content=content)], [content])
    frame = image("Frame", "Bedroom/strip", size=(VIEW_W + 280, 190))
    root = obj("TopMenu", rect((0, STRIP_Y), (VIEW_W + 2 * ITEM_W, 200)), [], [frame, view])
    arrows = []
    for name, x, down, up in (("ArrowPrev", -(VIEW_W + ITEM_W) // 2, "ButtonPrevDown", "ButtonPrevUp"),
                              ("ArrowNext", (VIEW_W + ITEM_W) // 2, "ButtonNextDown", "ButtonNextUp")):
        sprite = "Bedroom/arrow_left" if x < 0 else "Bedroom/arrow_right"
        arrows.append(image(name, sprite, pos=(x, 0), size=(ITEM_W + 6, ITEM_W + 6), raycast=True,
                            extra=[comp("PressBinding", onDown=[on_click(root, down)], onUp=[on_click(root, up)])]))
    root["children"].extend(arrows)
    root["components"] = [
        comp("TopMenu", scrollContent=content, scrollRect=view, animTopMenu=root, activeMenu=0),
        comp("TopMenuButtons", scrollRect=view, content=content),
        comp("Animator", controller="topMenu")]
    clip("topmenu_hidden", 0.5, [curve("", "position", [(0, 0, STRIP_Y + 400)])], loop=True)
    clip("topmenu_show", 0.45, [curve("", "position", [(0, 0, STRIP_Y + 400), (0.35, 0, STRIP_Y - 12),
                                                       (0.45, 0, STRIP_Y)])])
    clip("topmenu_hide", 0.35, [curve("", "position", [(0, 0, STRIP_Y), (0.35, 0, STRIP_Y + 400)])])
    controller("topMenu", [], [{"name": "Hidden", "clip": "topmenu_hidden"},
                               {"name": "ShowMenu", "clip": "topmenu_show"},
                               {"name": "HideMenu", "clip": "topmenu_hide"}], [], default="Hidden")
    return root


def item_pref():
    """The copy a strip item makes while it is dragged: a picture and a group opacity."""
    return obj("ItemPref", rect((0, 0), (140, 140)), [comp("Image", sprite=None, raycastTarget=False),
                                                      comp("CanvasGroup", alpha=1, blocksRaycasts=False)],
               active=False)


def sleep_particles(name, pos, sprite="Bedroom/zzz", active=False, direction=70):
    return obj(name, rect(pos, (0, 0)), [comp("ParticleSystem", config=dict(
        duration=2.0, rate=1.6, looping=True, playOnAwake=True, lifetimeMin=2.2, lifetimeMax=2.8, speedMin=50, speedMax=80,
        sizeMin=34, sizeMax=56, sizeEnd=1.3, gravity=-10, shape="cone", radius=10, coneAngleDeg=30,
        directionDeg=direction,
        maxParticles=20, sprites=[sprite],
        colorOverLife=[{"time": 0, "color": [1, 1, 1, 0]}, {"time": 0.2, "color": [1, 1, 1, 0.9]},
                       {"time": 1, "color": [1, 1, 1, 0]}]))], active=active)
