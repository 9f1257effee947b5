"""What the grown-ups use: the grown-up's task (the gate before anything that leaves the game,
the parents' corner and the end of a break), the quiet corner button of the home scene and the
parents' panel behind it. Positions are canvas units from the middle of their holder."""
from kit import BOTTOM_LEFT, INK, STRETCH, comp, image, obj, on_click, rect, text
from pieces import popup

KEY = 100        # one key of the gate's pad; nine side by side fit the card
KEY_STEP = 110
TILE = (200, 170)


def gate(menu_manager):
    """The pop-up "ParentalGate": the task in words (written by the gate), four dots that light
    up one per right digit, and the pad 1..9 (press and release go to the gate, which times
    them)."""
    g = popup("ParentalGate", menu_manager, "gate_title", "请家长操作", None, "", [])
    content = g.find("AnimationHolder/Body/ContentHolder")
    dots, keys = [], []
    for i in range(4):
        full = image("Full", "Parents/dot_full", size=(44, 44), active=False)
        dots.append(full)
        content.add(image("Dot%d" % (i + 1), "Parents/dot", pos=(-90 + 60 * i, -78), size=(44, 44),
                          children=[full]))
    for d in range(1, 10):
        keys.append(obj("Key%d" % d, rect((-4 * KEY_STEP + KEY_STEP * (d - 1), -168), (KEY, KEY)),
                        [comp("Image", sprite="Parents/key", raycastTarget=True),
                         comp("PressBinding", onDown=[on_click(g, "KeyDown", d)],
                              onUp=[on_click(g, "KeyUp", d)])],
                        [text("Label", str(d), pos=(0, 4), size=(KEY, KEY), font=60, color=INK)]))
    content.add(obj("Pad", rect((0, 0), (1000, 120)), children=keys))
    msg = content.find("TextBG/TextMessage")
    g["components"].append(comp("ParentalGate", TaskText=msg, Dots=dots))
    return g


def corner(panel):
    """Small and pale in the bottom-left corner; it answers a press held for 2 s only."""
    return obj("ParentsCorner", rect((80, 80), (110, 110), BOTTOM_LEFT),
               [comp("Image", sprite="Parents/corner", raycastTarget=True),
                comp("ParentsCorner", Panel=panel)])


def _tile(name, pos, icon, label_key, label, target, bindings, children=()):
    """A choice of the panel: the frame, its icon (a picture, or a big number), the word under
    it for the grown-up, and whatever marks its state."""
    if icon.startswith("#"):
        face = text("Number", icon[1:], pos=(0, 12), size=(180, 110), font=84, color=INK)
    else:
        face = image("Icon", icon, pos=(0, 6), size=(160, 122))
    word = text("Word", label, pos=(0, -112), size=(260, 50), font=34, color=INK, key=label_key)
    return obj(name, rect(pos, TILE),
               [comp("Image", sprite="Parents/tile", raycastTarget=True),
                comp("Button", onClick=[on_click(target, m, a) for m, a in bindings])],
               [face, word] + list(children))


def _chosen():
    return image("Chosen", "Parents/tile_chosen", size=(220, 188), active=False)


def panel(menu_manager):
    """The pop-up "ParentsPanel": the pool (five or nine), the break reminder (off, 10, 20, 30
    minutes), and the assist, sound and music switches."""
    p = popup("ParentsPanel", menu_manager, "parents_title", "家长设置", None, "", [],
              card="Parents/card")
    content = p.find("AnimationHolder/Body/ContentHolder")
    g5, g9 = _chosen(), _chosen()
    content.add(_tile("Games5", (-140, 215), "Parents/games5", "pg_five", "五个游戏", p,
                      [("ChooseGames", 5)], [g5]),
                _tile("Games9", (140, 215), "Parents/games9", "pg_nine", "全部九个", p,
                      [("ChooseGames", 9)], [g9]))
    rings = []
    for i, minutes in enumerate((0, 10, 20, 30)):
        ring = _chosen()
        rings.append(ring)
        icon, key, word = ("Parents/clock_off", "pg_off", "关") if minutes == 0 else (
            "#%d" % minutes, "pg_min", "分钟")
        content.add(_tile("Reminder%d" % minutes, (-390 + 260 * i, -15), icon, key, word, p,
                          [("ChooseReminder", minutes)], [ring]))

    def off_mark(active=True):
        return obj("Off", rect((0, 6), (160, 122)),
                   [comp("Image", sprite="Parents/off_mark", enabled=active, raycastTarget=False)])
    assist_off = off_mark()
    assist_off["components"][0].pop("enabled")
    content.add(_tile("Assist", (-280, -245), "Parents/assist", "pg_assist", "轻点帮助", p,
                      [("ToggleAssist", None)], [assist_off]),
                _tile("SoundOnOff", (0, -245), "Parents/speaker", "pg_sound", "音效", p,
                      [("SoundOnOff", None), ("ShowState", None)], [off_mark(False)]),
                _tile("MusicOnOff", (280, -245), "Parents/note", "pg_music", "音乐", p,
                      [("MusicOnOff", None), ("ShowState", None)], [off_mark(False)]))
    p["components"] += [comp("ParentsPanel", Games5Chosen=g5, Games9Chosen=g9, ReminderChosen=rings,
                             AssistOff=assist_off),
                        comp("SoundSettings")]
    return p
