"""Animation clips and controllers (assets/anims). A curve's path is the animated object's path
below the object carrying the Animator ("" for that object itself); build it with
kit.path_below from the nodes rather than typing it."""

ANIMS = {}  # file name -> data


def clip(name, length, curves, loop=False, events=()):
    c = {"length": length, "loop": loop, "curves": curves}
    if events:
        c["events"] = [dict(e) for e in events]
    ANIMS[name + ".clip.json"] = c
    return name


def controller(name, parameters, states, transitions, default=None):
    c = {"parameters": parameters, "states": states, "transitions": transitions}
    if default:
        c["default"] = default
    ANIMS[name + ".controller.json"] = c


def curve(path, prop, keys, interp=None):
    c = {"path": path, "property": prop, "keys": [list(k) for k in keys]}
    if interp:
        c["interp"] = interp
    return c
