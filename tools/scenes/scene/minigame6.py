"""Minigame 6: toys on shelves. The child drags nine toys from the floor onto the three
shelves of the cabinet, each toy onto the shelf that shows its kind."""
from kit import STRETCH, background, camera, canvas, comp, image, instance, obj, rect
from pieces import block_all, button_home, button_next, curtain, tutorial, celebration

NAME = "Minigame 6"

TOY_SPRITES = ["Toys/toy_teddy", "Toys/toy_ball", "Toys/toy_duck", "Toys/toy_car",
               "Toys/toy_rattle", "Toys/toy_blocks", "Toys/toy_rocket"]
SHELF_Y = [250, 20, -210]  # on the cabinet of the playroom picture
SHELF_X = 0
SLOT_DX = [-285, -95, 95, 285]
TOY_ON_PLANK = 100  # toy centre above the shelf picture's centre


def build():
    cam = camera()
    shelves, shelf_slots = [], []
    for s, y in enumerate(SHELF_Y):
        slots_ = [obj("Slot%d" % k, rect((dx, TOY_ON_PLANK), (0, 0))) for k, dx in enumerate(SLOT_DX)]
        shelves.append(image("Shelf%d" % (s + 1), "Toys/shelf", pos=(SHELF_X, y), size=(760, 70),
                             children=slots_))
        shelf_slots.append(slots_)
    display = [obj("ShelfToy%d" % (s + 1), rect((0, 0), (150, 150)), children=[
        image("Image", TOY_SPRITES[s], size=(150, 150))]) for s in range(3)]
    # start places on the floor under the cabinet, two staggered rows across the middle 1440;
    # the front row keeps a margin above the bottom of the screen
    starts = []
    for y, xs in ((-335, [-600, -360, -120, 120, 360, 600]), (-440, [-480, -240, 0, 240, 480])):
        for x in xs:
            starts.append(obj("Start%d" % len(starts), rect((x, y), (0, 0))))
    toys = [obj("Toy%d" % i, rect((0, 0), (150, 150)), [comp("MoveToy", testDistance=1.0)], [
        image("Image", TOY_SPRITES[i // 3], size=(150, 150), raycast=True)]) for i in range(9)]
    toy_root = obj("Toys", STRETCH, children=shelves + display + starts + toys)

    progress = instance("ProgressBar")
    home = button_home(cam)
    nxt = button_next(cam)
    particles = celebration("playroom")
    tut = tutorial(starts=[(-120, -320)], ends=[(SHELF_X + 95, SHELF_Y[1] + TOY_ON_PLANK)])
    cam["components"].append(comp(
        "Minigame6", progressBar=progress, ButtonNext=nxt, ButtonHome=home,
        toysShelf=[d.child("Image") for d in display], toys=[t.child("Image") for t in toys],
        toysSprites=TOY_SPRITES, StartPositions=starts, Shelf1Positions=shelf_slots[0],
        Shelf2Positions=shelf_slots[1], Shelf3Positions=shelf_slots[2], psLevelCompleted=particles))
    top_limit = obj("TopMovementLimit", rect((0, -170), (0, 0), (0.5, 1)))
    return [cam, canvas([background("Backgrounds/bg_playroom"), toy_root, progress, home, nxt, top_limit,
                         obj("ActiveItemHolder", rect((0, 0), (0, 0))), particles, tut,
                         block_all(), curtain()])]
