"""One module per scene; each has NAME (the scene's name, its file assets/scenes/NAME.json) and
build() returning the scene's root objects. ALL is the order they are written in."""
from scene import (boot, splash, home, select_minigame, transition, minigame1, minigame2, minigame3, minigame4,
                   minigame5a, minigame5b, minigame6, minigame7, minigame8, break_time)

ALL = [boot, splash, home, select_minigame, transition, minigame1, minigame2, minigame3, minigame4, minigame5a,
       minigame5b, minigame6, minigame7, minigame8, break_time]
