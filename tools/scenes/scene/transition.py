"""The scene between two scenes: a calm background under a closed curtain (the curtain covers
every frame of a transition) and a LevelTransition that relays to the target scene."""
from kit import background, camera, canvas, comp, obj
from pieces import curtain

NAME = "TransitionScene"


def build():
    return [
        camera(),
        canvas([background("Backgrounds/bg_transition"), curtain()]),
        obj("LevelTransition", components=[comp("LevelTransition")]),
    ]
