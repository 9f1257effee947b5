"""The scene kit: objects, components, widgets, prefab instances and references.

A scene or prefab is built as a tree of Node objects. To refer to an object from a component
field, put the node itself there (or inst.at("Sub/Path") for an object inside a prefab
instance): the path is worked out when the file is written, relative to the scene (or "." and
below for the prefab's own root), so moving an object never leaves a stale path behind.
"""
import json
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
ART = os.path.join(ASSETS, "art")

INK = "#4A3B47"
WHITE = "#FFFFFF"
CREAM = "#FFF6E5"
CORAL_DARK = "#C75B52"

TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT = (0, 1), (1, 1), (0, 0), (1, 0)


class KitError(Exception):
    pass


class Node(dict):
    """One object (a JSON object in the file). Compared by identity, so two equal-looking
    objects are still two objects."""

    __hash__ = object.__hash__

    def __eq__(self, other):
        return self is other

    def __ne__(self, other):
        return self is not other

    def child(self, name):
        for c in self.get("children", ()):
            if c["name"] == name:
                return c
        raise KitError("%s has no child %r" % (self["name"], name))

    def find(self, path):
        n = self
        for part in path.split("/"):
            n = n.child(part)
        return n

    def add(self, *children):
        self.setdefault("children", []).extend(children)
        return self


class At:
    """An object inside a prefab instance, by its path below the instance."""

    def __init__(self, inst, sub):
        self.inst, self.sub = inst, sub


def comp(type_, **fields):
    c = {"type": type_}
    c.update({k: v for k, v in fields.items() if v is not None})
    return c


def obj(name, rect=None, components=(), children=(), active=True, **extra):
    o = Node(name=name)
    if not active:
        o["active"] = False
    if rect is not None:
        o["rect"] = rect
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    o.update(extra)
    return o


def rect(pos=(0, 0), size=(0, 0), anchor=(0.5, 0.5), pivot=None):
    r = {"anchor": list(anchor), "pos": list(pos), "size": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


STRETCH = {"stretch": True}


def svg_size(sprite):
    """Size in canvas units of a picture 'Sheet/name' (the SVG's plain width/height)."""
    sheet, name = sprite.rsplit("/", 1)
    path = os.path.join(ART, sheet, name + ".svg")
    with open(path, encoding="utf-8") as fh:
        head = fh.read(600)
    w = float(re.search(r'width="([0-9.]+)"', head).group(1))
    h = float(re.search(r'height="([0-9.]+)"', head).group(1))
    return [w, h]


def image(name, sprite, pos=(0, 0), size=None, anchor=(0.5, 0.5), children=(), active=True,
          raycast=False, color=None, extra=(), **kw):
    size = size or svg_size(sprite)
    fields = {"sprite": sprite, "raycastTarget": raycast}
    if color:
        fields["color"] = color
    return obj(name, rect(pos, size, anchor), [comp("Image", **fields)] + list(extra),
               children, active, **kw)


def text(name, value, pos=(0, 0), size=(800, 80), font=48, color=INK, key=None, anchor=(0.5, 0.5),
         align="MiddleCenter", outline=None, active=True):
    fields = {"text": value, "fontSize": font, "color": color, "alignment": align}
    if outline:
        fields["outlineColor"] = outline
        fields["outlineWidth"] = 4
    comps = [comp("Text", **fields)]
    if key:
        comps.append(comp("LocalizationText", key=key))
    return obj(name, rect(pos, size, anchor), comps, active=active)


def on_click(target, method, arg=None):
    """One binding of a button: call `method` (with `arg`) on the scripts of node `target`."""
    b = {"target": target, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, sprite, target, method, pos, anchor=(0.5, 0.5), arg=None, size=None,
           children=(), extra=(), active=True):
    size = size or svg_size(sprite)
    return obj(name, rect(pos, size, anchor),
               [comp("Image", sprite=sprite), comp("Button", onClick=[on_click(target, method, arg)])]
               + list(extra), children, active)


def invisible_hit_area():
    """An Image that draws nothing and catches the pointer."""
    return comp("Image", sprite=None, color=[1, 1, 1, 0], raycastTarget=True)


def camera(*scripts):
    return Node(name="Main Camera", position=[0, 0, -10], components=[comp("Camera")] + list(scripts))


def canvas(children, scripts=(), name="Canvas", order=0):
    return obj(name, {"size": [1920, 1080]}, [comp("Canvas", sortingOrder=order)] + list(scripts),
               children)


def background(sprite):
    return image("Background", sprite, size=svg_size(sprite))


# ---------------------------------------------------------------------------------------------
# Prefabs and their instances

PREFABS = {}  # name -> function building the prefab's root node
_built = {}


def prefab(name):
    """Decorator: registers a function building the prefab `name` (written to prefabs/)."""
    def register(fn):
        PREFABS[name] = fn
        return fn
    return register


def prefab_root(name):
    if name not in _built:
        if name not in PREFABS:
            raise KitError("no prefab %r in the kit" % name)
        _built[name] = PREFABS[name]()
    return _built[name]


class Instance(Node):
    """An instance of a prefab: {"name", "prefab", "rect", ..., "components", "set"}. The
    overrides in "set" are checked against the prefab: the object must exist below the
    instance and carry the component being changed."""

    def at(self, sub):
        self._check(sub)
        return At(self, sub)

    def _check(self, sub, type_=None):
        root = prefab_root(self["prefab"])
        try:
            target = root if sub == "." else root.find(sub)
        except KitError as e:
            raise KitError("prefab %s: %s" % (self["prefab"], e))
        if type_ and type_ != "transform" and not any(
                c["type"] == type_ for c in target.get("components", ())):
            raise KitError("prefab %s: %s has no %s to set" % (self["prefab"], sub, type_))

    def set(self, sub, type_, **fields):
        """Overrides fields of component `type_` ("transform" for rect/active/scale) on the
        object `sub` below the instance ("." for the instance itself)."""
        self._check(sub, type_)
        if CLASSES and sub in CLASSES:
            raise KitError("prefab %s: the loader would read %r in \"set\" as a component of the "
                           "instance, not as the object of that name" % (self["prefab"], sub))
        entry = self.setdefault("set", {}).setdefault(sub, {})
        entry.setdefault(type_, {}).update(fields)
        return self


def instance(prefab_name, name=None, rect_=None, scale=None, components=(), children=(),
             active=True, optional=False):
    """optional: the scene works without this piece, so a damaged or missing prefab file
    leaves it out (one line in the log) instead of refusing the whole scene."""
    inst = Instance(name=name or prefab_root(prefab_name)["name"], prefab=prefab_name)
    if not active:
        inst["active"] = False
    if optional:
        inst["optional"] = True
    if rect_ is not None:
        inst["rect"] = rect_
    if scale is not None:
        inst["scale"] = scale
    if components:
        inst["components"] = list(components)
    if children:
        inst["children"] = list(children)
    return inst


# ---------------------------------------------------------------------------------------------
# Writing: references become paths, component types are checked against the game's classes

CLASSES = None        # set of class names the game registers (nursery --list-classes)
ONLY_EXISTING = False  # leave out components whose class is not compiled yet
DROPPED = set()


def _paths(roots, is_prefab):
    """id(node) -> path in the file; None for a path a same-named earlier sibling hides."""
    out = {}

    def walk(n, path):
        out[id(n)] = path
        seen = set()
        for c in n.get("children", ()):
            p = None if path is None or c["name"] in seen else (
                c["name"] if path == "." else path + "/" + c["name"])
            walk(c, p)
            seen.add(c["name"])

    for r in roots:
        walk(r, "." if is_prefab else r["name"])
    return out


def _plain(roots, is_prefab, where):
    paths = _paths(roots, is_prefab)

    def ref(n):
        p = paths.get(id(n), KeyError)
        if p is KeyError:
            raise KitError("%s: a reference to %r, which is not in this file" % (where, n["name"]))
        if p is None:
            raise KitError("%s: a reference to %r, which a sibling of that name hides"
                           % (where, n["name"]))
        return p

    def value(v):
        if isinstance(v, Node):
            return ref(v)
        if isinstance(v, At):
            base = ref(v.inst)
            return v.sub if base == "." else base + "/" + v.sub
        if isinstance(v, dict):
            return {k: value(x) for k, x in v.items()}
        if isinstance(v, (list, tuple)):
            return [value(x) for x in v]
        return v

    def node(n):
        out = {}
        for k, v in n.items():
            if k == "children":
                out[k] = [node(c) for c in v]
            elif k == "components":
                comps = [value(c) for c in v if _keep(c["type"], where)]
                if comps:
                    out[k] = comps
            else:
                out[k] = value(v)
        return out

    return [node(r) for r in roots]


def _keep(type_, where):
    if CLASSES is None or type_ in CLASSES:
        return True
    if ONLY_EXISTING:
        DROPPED.add(type_)
        return False
    raise KitError("%s: component type %r is not a class of the game (nursery --list-classes)"
                   % (where, type_))


def scene_json(objects, where):
    return {"objects": _plain(objects, False, where)}


def prefab_json(name):
    return _plain([prefab_root(name)], True, "prefabs/%s.json" % name)[0]


def dump(data):
    return json.dumps(data, ensure_ascii=False, indent=1) + "\n"


def path_below(root, target):
    """The path of node `target` below node `root` (for animation curves)."""
    def walk(n, path):
        if n is target:
            return path
        for c in n.get("children", ()):
            found = walk(c, c["name"] if not path else path + "/" + c["name"])
            if found is not None:
                return found
        return None
    p = walk(root, "")
    if p is None:
        raise KitError("%s is not below %s" % (target["name"], root["name"]))
    return p


def named(root, name):
    """The one node called `name` at or below `root` (an error when there are none or several)."""
    found = []

    def walk(n):
        if n["name"] == name:
            found.append(n)
        for c in n.get("children", ()):
            walk(c)
    walk(root)
    if len(found) != 1:
        raise KitError("%d objects called %r below %s" % (len(found), name, root["name"]))
    return found[0]
