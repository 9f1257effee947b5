"""The scene between two scenes: a calm background and a LevelTransition that relays to the
target scene."""
from kit import background, camera, canvas, comp, obj

NAME = "TransitionScene"


def build():
    return [
        camera(),
        canvas([background("Backgrounds/bg_transition")]),
        obj("LevelTransition", components=[comp("LevelTransition")]),
    ]
