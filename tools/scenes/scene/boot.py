"""The first scene: the start-up rule loads the splash scene."""
from kit import camera, canvas, comp

NAME = "Boot"


def build():
    return [camera(comp("StartupRule")), canvas([])]
