"""Minigame 8: the lullaby. The night nursery with the baby in its cradle, a gramophone on the
right with its turning record place and music notes, five records in the top strip, the lamp
with its pull cord, and three instruments (rattle, chimes, triangle) to play for fun. A record
on the gramophone plays its tune; after 15 seconds of music the baby sleeps, and with the lamp
off the minigame is finished."""
from anim import clip, controller, curve
from kit import button, background, camera, canvas, comp, image, instance, obj, rect
from night import (CRADLE, LAMP, STRIP_Y, cradle, item_pref, lamp, sleep_particles, strip_item,
                   top_strip)
from pieces import block_all, button_home, button_next, curtain, tutorial, celebration

NAME = "Minigame 8"

GRAMOPHONE = (440, -200)  # its box above Next on a 4:3 screen
RECORD_PLACE = (GRAMOPHONE[0] - 10, GRAMOPHONE[1] + 130)
INSTRUMENTS = [("ButtonRattle", "Toys/toy_rattle", "ButtonRattleClicked", "RattleToy"),
               ("ButtonChymes", "Bedroom/chimes", "ButtonChymesClicked", "Chimes"),
               ("ButtonTriangle", "Bedroom/triangle", "ButtonTriangleClicked", "Triangle")]


def gramophone():
    """The gramophone (Animator "gramophone": "Idle", "playMusic" the horn swaying to the
    music), the record place that turns (PlayRecord), and the two note emitters."""
    horn = image("Horn", "Bedroom/gramophone_horn", pos=(70, 170), size=(300, 316))
    # the pivot is the neck's foot, which stands on the box's top right of the record and stays
    # put while the horn sways
    horn["rect"]["pivot"] = [0.633, 0.179]
    horn["rect"]["pos"] = [120, 45]
    box = image("Box", "Bedroom/gramophone_box", pos=(0, 0), size=(400, 260))
    place = obj("RecordPlace", rect((RECORD_PLACE[0] - GRAMOPHONE[0], RECORD_PLACE[1] - GRAMOPHONE[1]), (0, 0)),
                [comp("PlayRecord", bRotate=True, recordRotSpeed=-120)])
    notes = [sleep_particles("psGramophone%d" % (i + 1), (150 + 40 * i, 260 + 30 * i), sprite="Bedroom/note",
                             direction=80 - 25 * i) for i in range(2)]
    root = obj("Gramophone", rect(GRAMOPHONE, (400, 260)), [comp("Animator", controller="gramophone")],
               [box, horn, place] + notes)
    clip("gramophone_idle", 1.0, [curve("Horn", "scale", [(0, 1, 1)])], loop=True)
    clip("gramophone_play", 1.6, [curve("Horn", "scale", [(0, 1, 1), (0.4, 1.04, 1.06), (0.8, 1, 1),
                                                          (1.2, 1.04, 1.06), (1.6, 1, 1)])], loop=True)
    controller("gramophone", [], [{"name": "Idle", "clip": "gramophone_idle"},
                                  {"name": "playMusic", "clip": "gramophone_play"}], [], default="Idle")
    return root, place, notes


def build():
    cam = camera()
    holder = obj("ActiveItemHolder", rect((0, 0), (0, 0)))
    pref = item_pref()
    cradle_obj, baby, _, _, _ = cradle([], baby_set=1, with_blanket=False)
    gram, place, notes = gramophone()
    records = [strip_item("M07_%02d" % k, "Bedroom/record_%d" % k, pref, holder, [place],
                          bChangeIconSpriteOnDrag=True, emptyIconSprite="Bedroom/record_empty",
                          bUseSnapDistance=True, SnapDistance=2.2, ImgeSize=[160, 160])
               for k in range(1, 6)]
    menu = top_strip(records)
    room_lamp = lamp(comp("ItemAction", gamePhaseState="LampHandle", bClickForAction=True))
    instruments = []
    for i, (name, sprite, method, _) in enumerate(INSTRUMENTS):
        instruments.append(button(name, sprite, cam, method, pos=(-590 + 150 * i, -440), size=(140, 140)))
    sounds = obj("Sounds", rect((0, 0), (0, 0)), children=[
        obj("Record%d" % k, components=[comp("AudioSource", clip="sounds/Record%d" % k, loop=True)])
        for k in range(1, 6)] + [
        obj(name, components=[comp("AudioSource", clip="sounds/" + clip_)]) for name, _, _, clip_ in INSTRUMENTS])
    sleeping = sleep_particles("psSleeping", (CRADLE[0] + 120, CRADLE[1] + 330))
    progress = instance("ProgressBar")
    home = button_home(cam)
    nxt = button_next(cam)
    particles = celebration("night")
    tut = tutorial(starts=[(-255, STRIP_Y), (LAMP[0] + 95, LAMP[1] - 50)], ends=[RECORD_PLACE, (LAMP[0] + 95, LAMP[1] - 50)])
    cam["components"].append(comp(
        "Minigame8", topMenu=menu, progressBar=progress, ButtonNext=nxt, ButtonHome=home,
        animGramophone=gram, psGramophone1=notes[0], psGramophone2=notes[1],
        RecordsSounds=sounds["children"][:5], InstrumentsSounds=sounds["children"][5:], babyC=baby,
        psSleeping=sleeping, psLevelCompleted=particles))
    top_limit = obj("TopMovementLimit", rect((0, -110), (0, 0), (0.5, 1)))
    return [cam, sounds, canvas([background("Backgrounds/bg_nursery"), cradle_obj, gram] + instruments
                                + [room_lamp, sleeping, menu, progress, home, nxt, top_limit, pref,
                                                 holder, particles, tut, block_all(), curtain()])]
