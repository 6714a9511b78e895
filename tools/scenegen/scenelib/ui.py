"""User-interface building blocks: rectangles, images, labels, buttons, dialog windows.

Rectangles follow engine/ui/rect_transform.h: anchors and pivot in 0..1 of the parent
(y up), positions and sizes in reference units of a 1280 x 720 screen.
"""
from .core import call, comp, obj, vec

HUD = "textures/hud/"
UI = "textures/ui/"

NAVY = "#1b2438"
TEAL = "#26c6da"
GOLD = "#ffd54f"
GREEN = "#43a047"
RED = "#e53935"
GREY = "#546e7a"
ORANGE = "#fb8c00"
WHITE = "#ffffff"


def rt(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return comp("RectTransform", anchorMin=vec(amin), anchorMax=vec(amax or amin),
                pivot=vec(pivot), anchoredPosition=vec(pos), sizeDelta=vec(size))


def stretch(inset=(0, 0), pos=(0, 0)):
    """Fills the parent, less `inset` (total width and height taken off)."""
    return rt((0, 0), (1, 1), (0.5, 0.5), pos, (-inset[0], -inset[1]))


def image(col=WHITE, sprite=None, raycast=True, enabled=True):
    c = comp("Image", enabled, color=col)
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(s, size=24, col=WHITE, align="middleCenter", bold=False, wrap=True):
    c = comp("Text", text=s, fontSize=size, color=col, alignment=align, raycastTarget=False)
    if bold:
        c["bold"] = True
    if not wrap:
        c["wrap"] = False
    return c


def node(name, rect, comps=(), children=None, active=True, tag=None):
    return obj(name, tag=tag, active=active, comps=[rect] + list(comps), children=children)


def label(name, s, rect, size=24, col=WHITE, align="middleCenter", bold=False):
    return node(name, rect, [text(s, size, col, align, bold)])


def picture(name, rect, sprite, col=WHITE):
    return node(name, rect, [image(col, sprite, raycast=False)])


def button(name, rect, caption, calls, col=GREEN, size=26, sprite=HUD + "button.png",
           text_col=WHITE, children=(), tag=None, icon=None, active=True):
    kids = []
    if icon:
        kids.append(picture("Icon", rt(size=(rect["sizeDelta"][1] * 0.55,) * 2), icon))
    if caption:
        kids.append(label("Label", caption, stretch((16, 8)), size, text_col, bold=True))
    kids.extend(children)
    return node(name, rect, [image(col, sprite), comp("Button", onClick=calls)], kids,
                tag=tag, active=active)


def ui_call(op, arg=None):
    return call("Canvas", "UIManager", op, arg)


def director_call(op, arg=None):
    return call("GamePlayHandler", "GamePlayHandler", op, arg)


def dialog(name, title, size, body, title_col=TEAL, active=False):
    """A window in the middle of a dimmed screen that takes every touch under it."""
    window = node("Window", rt(size=size), [image(WHITE, HUD + "panel.png")], [
        label("Title", title, rt((0.5, 1), pivot=(0.5, 1), pos=(0, -18), size=(size[0] - 60, 56)),
              38, title_col, bold=True),
    ] + list(body))
    return node(name, stretch(), [image("#000000a6")], [window], active=active)


def close_cross(calls):
    """The round close control in a window's top-right corner."""
    return button("CloseButton", rt((1, 1), pivot=(0.5, 0.5), pos=(-60, -60), size=(64, 64)),
                  None, calls, col=RED, sprite=HUD + "round.png", icon=UI + "icon_close.png")
