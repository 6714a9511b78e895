"""The gameplay scene's canvases: the HUD with every panel the UI manager holds, the walking
touch controls, the driving controls and the minimap."""
from .core import comp, obj
from .gameplay import RECORD, indicators
from .ui import (GOLD, GREY, HUD, NAVY, ORANGE, RED, TEAL, UI, WHITE, button, close_cross,
                 dialog, director_call, image, label, node, picture, rt, stretch, ui_call)


def main_panel():
    cash = node("CashPill", rt((0, 1), pivot=(0, 1), pos=(24, -20), size=(300, 66)),
                [image(WHITE, HUD + "pill.png", raycast=False)], [
                    picture("Coin", rt((0, 0.5), pivot=(0, 0.5), pos=(14, 0), size=(46, 46)),
                            UI + "coin.png"),
                    # Pivoted on its left edge: the swell of a cash change grows away from the
                    # coin instead of sliding the first digit under it.
                    label("CashText", "0", rt((0, 0), (1, 1), pivot=(0, 0.5), pos=(70, 0),
                                              size=(-80, 0)), 34, GOLD, "middleLeft", bold=True),
                ])
    clock = node("TimePill", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -20), size=(210, 66)),
                 [image(WHITE, HUD + "pill.png", raycast=False)], [
                     label("TimeLeftText", "--:--", stretch(), 38, WHITE, bold=True)])
    return node("MainPanel", stretch(), [], [
        cash,
        clock,
        button("PauseButton", rt((1, 1), pivot=(1, 1), pos=(-20, -20), size=(72, 72)), None,
               [ui_call("OpenPausePanel")], col=GREY, sprite=HUD + "round.png",
               icon=HUD + "icon_pause.png"),
        button("InfoButton", rt((1, 1), pivot=(1, 1), pos=(-104, -20), size=(72, 72)), None,
               [ui_call("OpenInfoPanel")], col=TEAL, sprite=HUD + "round.png",
               icon=UI + "icon_info.png"),
        picture("CrossHair", rt(size=(44, 44)), HUD + "crosshair.png"),
        label("ThingsNameText", "", rt(pos=(0, -54), size=(760, 44)), 28, WHITE, bold=True),
        # The interact button shows (its image) only when the thing in sight can be used.
        node("InteractButton", rt((1, 0), pos=(-150, 300), size=(150, 150)), [
            image(WHITE, HUD + "interact.png", enabled=False),
            comp("Button", onClick=[{"target": "Canvas", "component": "Interact",
                                     "op": "Interaction"}])]),
        # Shown inside the café's edit zone.
        node("EnterEditMode", rt((1, 0), pos=(-320, 300), size=(130, 130)), [
            image(WHITE, HUD + "edit.png", enabled=False),
            comp("Button", onClick=[ui_call("EditModeIn")])]),
    ], active=False)


def objective_panel():
    return node("ObjectivePanel", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -100), size=(760, 210)),
                [image(WHITE, HUD + "panel.png")], [
                    label("Header", "OBJECTIVE", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -14),
                                                     size=(600, 32)), 24, TEAL, bold=True),
                    label("ObjectiveText", "", rt((0, 0), (1, 1), pos=(0, 0), size=(-70, -70)),
                          27, WHITE),
                    button("SkipBtn", rt((1, 0), pivot=(1, 0), pos=(-20, 14), size=(150, 50)),
                           "SKIP  >>", [director_call("SkipStartCutCam")], col=ORANGE, size=22),
                ], active=False)


def info_panel():
    return dialog("InfoPanel", "OBJECTIVE", (760, 420), [
        label("InfoText", "", rt(pos=(0, 20), size=(660, 220)), 28, WHITE),
        button("ContinueButton", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 30), size=(260, 72)),
               "CONTINUE", [ui_call("CloseInfoPanel")]),
    ])


def pause_panel():
    return dialog("PausePanel", "PAUSED", (560, 480), [
        button("ResumeButton", rt(pos=(0, 70), size=(320, 76)), "RESUME", [ui_call("Resume")]),
        button("RestartButton", rt(pos=(0, -20), size=(320, 76)), "RESTART",
               [ui_call("Restart")], col=ORANGE),
        button("MainMenuButton", rt(pos=(0, -110), size=(320, 76)), "MAIN MENU",
               [ui_call("MainMenu")], col=GREY),
    ])


def confirm_exit():
    return dialog("ConfirmExit", "CAFE CLOSED", (700, 400), [
        label("Message", "The sign says CLOSED: no customers will come in. "
              "Leave for the main menu?", rt(pos=(0, 30), size=(600, 150)), 28, WHITE),
        button("StayButton", rt((0.5, 0), pivot=(0.5, 0), pos=(-150, 34), size=(260, 72)),
               "STAY", [ui_call("CloseSureQuit")]),
        button("MainMenuButton", rt((0.5, 0), pivot=(0.5, 0), pos=(150, 34), size=(260, 72)),
               "MAIN MENU", [ui_call("MainMenu")], col=GREY),
    ], title_col=GOLD)


def not_enough_cash():
    return dialog("NotEnoughCash", "NOT ENOUGH CASH", (620, 330), [
        picture("Coin", rt(pos=(0, 40), size=(80, 80)), UI + "coin.png"),
        label("Message", "Earn some more and come back.", rt(pos=(0, -30), size=(540, 50)), 27,
              WHITE),
        button("OkButton", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 28), size=(220, 70)), "OK",
               [ui_call("CloseNotEnoughCashPanel")], col=RED),
    ], title_col=RED)


def level0_panel():
    return dialog("Level0Panel", "THE DEALER", (780, 440), [
        label("Message", "So you want the old gaming café on Main Street? It is yours for "
              "50000 cash - keys, sign and all. Do we have a deal?",
              rt(pos=(0, 40), size=(680, 190)), 28, WHITE),
        label("Price", "PRICE  50000", rt(pos=(0, -78), size=(400, 40)), 28, GOLD, bold=True),
        button("DealButton", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 28), size=(300, 76)), "DEAL!",
               [ui_call("CloseLevel0Panel")]),
    ], title_col=GOLD)


def level4_panel(price):
    return dialog("Level4Panel", "COMPUTER SHOP", (800, 460), [
        picture("Computer", rt((0, 0.5), pivot=(0, 0.5), pos=(50, 20), size=(260, 146)),
                "textures/world/screen_my.png"),
        label("Message", "Your own computer for the café desk - you will need it to run the "
              "online store.", rt((1, 0.5), pivot=(1, 0.5), pos=(-40, 40), size=(420, 160)),
              26, WHITE, "middleLeft"),
        button("PurchaseComputerBtn", rt((0.5, 0), pivot=(0.5, 0), pos=(-150, 30),
                                         size=(280, 76)), "BUY  %d" % price,
               [ui_call("PurchaseComputer", price)]),
        button("CloseButton", rt((0.5, 0), pivot=(0.5, 0), pos=(150, 30), size=(220, 76)),
               "CLOSE", [ui_call("CloseLevel4Panel")], col=GREY),
    ])


def level7_panel(price):
    return dialog("Level7Panel", "LOGO DESIGN", (800, 460), [
        picture("Logo", rt((0, 0.5), pivot=(0, 0.5), pos=(60, 20), size=(200, 200)),
                "textures/world/logo1.png"),
        label("Message", "A logo for your café's wall, drawn just for you. People remember a "
              "café with a good logo.", rt((1, 0.5), pivot=(1, 0.5), pos=(-40, 40),
                                            size=(440, 160)), 26, WHITE, "middleLeft"),
        button("PurchaseLogoBtn", rt((0.5, 0), pivot=(0.5, 0), pos=(-150, 30), size=(280, 76)),
               "BUY  %d" % price, [ui_call("PurchaseLogo", price)]),
        button("CloseButton", rt((0.5, 0), pivot=(0.5, 0), pos=(150, 30), size=(220, 76)),
               "CLOSE", [ui_call("CloseLevel7Panel")], col=GREY),
    ])


def win_panel():
    return dialog("WinPanel", "LEVEL COMPLETE!", (720, 480), [
        picture("StarLeft", rt(pos=(-110, 95), size=(70, 70)), UI + "star.png"),
        picture("StarMiddle", rt(pos=(0, 110), size=(86, 86)), UI + "star.png"),
        picture("StarRight", rt(pos=(110, 95), size=(70, 70)), UI + "star.png"),
        label("ScoreLabel", "SCORE", rt(pos=(0, 30), size=(300, 36)), 26, TEAL, bold=True),
        label("WinScore", "0", rt(pos=(0, -22), size=(400, 70)), 58, GOLD, bold=True),
        button("MainMenuButton", rt((0.5, 0), pivot=(0.5, 0), pos=(-220, 32), size=(200, 72)),
               "MENU", [ui_call("MainMenu")], col=GREY),
        button("RestartButton", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 32), size=(200, 72)),
               "RESTART", [ui_call("Restart")], col=ORANGE),
        button("NextButton", rt((0.5, 0), pivot=(0.5, 0), pos=(220, 32), size=(200, 72)),
               "NEXT", [ui_call("Next")]),
    ], title_col=GOLD)


def lose_panel():
    return dialog("LosePanel", "TIME'S UP!", (640, 440), [
        label("ScoreLabel", "SCORE", rt(pos=(0, 50), size=(300, 36)), 26, TEAL, bold=True),
        label("LoseScore", "0", rt(pos=(0, -2), size=(400, 70)), 58, GOLD, bold=True),
        button("MainMenuButton", rt((0.5, 0), pivot=(0.5, 0), pos=(-125, 32), size=(220, 72)),
               "MENU", [ui_call("MainMenu")], col=GREY),
        button("RestartButton", rt((0.5, 0), pivot=(0.5, 0), pos=(125, 32), size=(220, 72)),
               "RETRY", [ui_call("Restart")], col=ORANGE),
    ], title_col=RED)


def tab_row(names, calls_of, width):
    """Tab controls across the top of a shop window, clear of its close control."""
    n = len(names)
    w = min(230, (width - 200 - (n - 1) * 12) / n)
    start = -((n - 1) * (w + 12)) / 2
    return [button("Tab%d" % i, rt((0.5, 1), pivot=(0.5, 1), pos=(start + i * (w + 12), -86),
                                   size=(w, 56)), name, calls_of(i), col=NAVY, size=24)
            for i, name in enumerate(names)]


def item_card(name, caption, price, icon, calls, tag=None, price_text=None):
    card = button(name, rt(size=(190, 250)), None, calls, col="#2c3a58", tag=tag, children=[
        picture("Picture", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -12), size=(166, 110)), icon),
        label("Caption", caption, rt((0.5, 0), pivot=(0.5, 0), pos=(0, 70), size=(176, 60)), 21,
              WHITE, bold=True),
        label("Price", price_text or str(price), rt((0.5, 0), pivot=(0.5, 0), pos=(0, 22),
                                                    size=(176, 40)), 26, GOLD, bold=True),
    ])
    # An owned item's card says so instead of its price.
    card["components"].append(comp("ShopCard"))
    return card


def shop_grid(name, path, cards, active, cell=(190, 250), rect=None):
    """A tab of cards: as many per row as fit, in a list that scrolls when they need more
    rows than the window has room for (drag it, as on a phone)."""
    content = node("Content", rt((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 0)), [
        comp("GridLayoutGroup", cellSize=list(cell), cellSpacing=[16, 16], columns=0,
             fitContent=True, padding={"left": 8, "right": 8, "top": 4, "bottom": 4})], cards)
    return node(name, rect or stretch((80, 190), (0, -58)), [
        image("#00000000"), comp("ScrollRect", content=path + "/" + name + "/Content")],
        [content], active=active)


STORE_ICONS = {"PCs": "textures/world/screen_pc.png",
               "Consoles": "textures/world/screen_console.png",
               "Cameras": "textures/world/screen_cctv.png"}


def online_panel(store):
    tabs = []
    for i, tab in enumerate(store):
        cards = []
        for name, caption, price in tab["items"]:
            if tab["tab"] == "Cars":
                calls = [ui_call("PurchaseCar", name)]
                icon = "textures/world/screen_console.png"
            else:
                calls = [ui_call("OnlinePurchase", name)]
                icon = STORE_ICONS[tab["tab"]]
            cards.append(item_card(name, caption, price, icon, calls))
        tabs.append(shop_grid(tab["tab"], "Canvas/OnlinePanel/Window/Tabs", cards,
                              active=(i == 0)))
    body = tab_row([t["tab"] for t in store], lambda i: [ui_call("OnlineStorePanelOnOff", i)],
                   1120)
    body.append(node("Tabs", stretch(), [], tabs))
    body.append(close_cross([ui_call("CloseOnlinePanel")]))
    return dialog("OnlinePanel", "ONLINE STORE", (1120, 640), body)


def paint_panel(surfaces):
    tabs = []
    for s in surfaces:
        cards = []
        for name, caption, price in s["textures"]:
            tex = "textures/MyTexture/%s/%s.png" % (s["object"], name)
            # Sold ones are wired to their surface when their tab is chosen; free ones give
            # themselves, for the surface of the tab they are on.
            calls = [] if price > 0 else [director_call("GrantTexture", name)]
            cards.append(item_card(name, caption, price, tex, calls,
                                   tag="TextureButton" if price > 0 else None,
                                   price_text=str(price) if price > 0 else "FREE"))
        tabs.append(shop_grid(s["tab"].replace(" ", ""), "Canvas/PaintPanel/Window/Tabs",
                              cards, active=False, cell=(130, 230)))
    for t in tabs:
        for c in t["children"][0]["children"]:
            _narrow_card(c, 130, 230)
    body = tab_row([s["tab"] for s in surfaces], lambda i: [
        ui_call("PaintPanelOnOff", i),
        director_call("SelectObjectWhichIsToBeTextured", surfaces[i]["object"])], 1120)
    body.append(label("Hint", "Choose a surface above, then tap a texture to get it. Change "
                      "the café's look in edit mode, on the paint mark.",
                      rt((0.5, 0), pivot=(0.5, 0), pos=(0, 34), size=(900, 70)), 24, "#b0bec5"))
    body.append(node("Tabs", stretch(), [], tabs))
    body.append(close_cross([ui_call("ClosePaintPanel")]))
    return dialog("PaintPanel", "PAINT & DECOR", (1120, 640), body, title_col=ORANGE)


def _narrow_card(card, w, h):
    """A card for a seven-across grid: a square picture on top, caption and price below."""
    card["components"][0]["sizeDelta"] = [w, h]
    for kid in card["children"]:
        r = kid["components"][0]
        if kid["name"] == "Picture":
            r["sizeDelta"] = [w - 20, w - 20]
            r["anchoredPosition"] = [0, -10]
        elif kid["name"] == "Caption":
            r["sizeDelta"], r["anchoredPosition"] = [w - 8, 44], [0, 50]
            kid["components"][1]["fontSize"] = 18
        else:
            r["sizeDelta"], r["anchoredPosition"] = [w - 8, 34], [0, 14]
            kid["components"][1]["fontSize"] = 22


def pawn_panel(paintings):
    cards = []
    for i, (name, caption, price) in enumerate(paintings):
        # A sold painting's card selects it first (which attaches its buy action), so a
        # second tap buys it; a free one gives itself at once.
        calls = ([director_call("SelectPainting", name)] if price > 0 else
                 [director_call("GrantPainting", name)])
        card = item_card(name, caption, price, "textures/world/painting%d.png" % (i + 1), calls,
                         price_text=str(price) if price > 0 else "FREE")
        _narrow_card(card, 130, 250)
        card["children"][0]["components"][0]["sizeDelta"] = [112, 140]
        cards.append(card)
    grid = shop_grid("Paintings", "Canvas/PawnPanel/Window", cards, active=True,
                     cell=(130, 250), rect=stretch((80, 140), (0, -40)))
    hint = label("Hint", "Tap a painting to choose it, tap it again to buy it. It hangs in "
                 "your café at once.", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 34), size=(900, 70)),
                 24, "#b0bec5")
    return dialog("PawnPanel", "PAWN SHOP - PAINTINGS", (1120, 560),
                  [grid, hint, close_cross([ui_call("ClosePawnPanel")])], title_col=GOLD)


def texture_choices():
    """Edit mode lists a touched surface's textures here, one copy of the template each."""
    return [
        node("TextureChoices", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(1100, 128)), [
            comp("GridLayoutGroup", cellSize=[112, 112], cellSpacing=[12, 12], columns=0,
                 padding={"left": 8, "right": 8, "top": 8, "bottom": 8})]),
        node("Templates", rt(), [], [
            node("TextureChoice", rt(size=(112, 112)), [
                comp("RawImage", color=WHITE), comp("Button")], [
                    # The texture's name over the foot of its picture.
                    node("Caption", rt((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 30)),
                         [image("#000000b3", raycast=False)],
                         [label("Name", "", stretch((6, 0)), 16, WHITE, bold=True)])]),
        ], active=False),
    ]


def main_canvas(shop):
    counter = shop["counter"]
    children = [main_panel(), objective_panel()]
    children.append(button("ExitEditButton", rt((1, 1), pivot=(1, 1), pos=(-24, -24),
                                                size=(220, 76)), "DONE",
                           [ui_call("EditModeOut")], active=False))
    children.extend(texture_choices())
    children.append(node("FadeInImage", stretch(), [image(WHITE), comp("ImageFadeBlack")],
                         active=False))
    # Edit mode says what to do from its first moment, over its fade too.
    children.append(node("EditModeHint", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -120),
                                            size=(900, 70)),
                         [image("#1b2438d9", raycast=False)],
                         [label("Text", "EDIT MODE: tap the floor, a wall or the ceiling, then "
                                "pick its new look below. DONE when you are finished.",
                                stretch((30, 8)), 24, WHITE)], active=False))
    children.extend([
        info_panel(), pause_panel(), confirm_exit(), level0_panel(),
        level4_panel(counter["My"]), level7_panel(counter["Logo1"]),
        online_panel(shop["store"]), paint_panel(shop["surfaces"]),
        pawn_panel(shop["paintings"]), win_panel(), lose_panel(), not_enough_cash(),
    ])
    return obj("Canvas", comps=[
        comp("Canvas", sortingOrder=2),
        comp("RectTransform"),
        ui_manager(shop),
        comp("Interact"),
        comp("ThingsNameDisplay"),
    ], children=children)


def ui_manager(shop):
    c = "Canvas/"
    online = ["%sOnlinePanel/Window/Tabs/%s" % (c, t["tab"]) for t in shop["store"]]
    paint = ["%sPaintPanel/Window/Tabs/%s" % (c, s["tab"].replace(" ", ""))
             for s in shop["surfaces"]]
    return comp(
        "UIManager",
        gdata=RECORD,
        CarCamera="CarCamera",
        MainCanvas="Canvas",
        MobileControlCanvas="MobileControlCanvas",
        CarCanvas="CarCanvas",
        MiniMap="MiniMapCanvas",
        MainPanel=c + "MainPanel",
        PausePanel=c + "PausePanel",
        WinPanel=c + "WinPanel",
        LosePanel=c + "LosePanel",
        ObjectivePanel=c + "ObjectivePanel",
        Level0Panel=c + "Level0Panel",
        Level4Panel=c + "Level4Panel",
        Level7Panel=c + "Level7Panel",
        PawnPanel=c + "PawnPanel",
        InfoPanel=c + "InfoPanel",
        PaintPanel=c + "PaintPanel",
        PaintPanels=paint,
        OnlinePanel=c + "OnlinePanel",
        OnlineStorePanels=online,
        FadeInImage=c + "FadeInImage",
        CrossHair=c + "MainPanel/CrossHair",
        NotEnoughCash=c + "NotEnoughCash",
        ConfirmExit=c + "ConfirmExit",
        CashText=c + "MainPanel/CashPill/CashText",
        ObjectiveText=c + "ObjectivePanel/ObjectiveText",
        WinScore=c + "WinPanel/Window/WinScore",
        LoseScore=c + "LosePanel/Window/LoseScore",
        ThingsNameText=c + "MainPanel/ThingsNameText",
        TimeLeftText=c + "MainPanel/TimePill/TimeLeftText",
        InfoText=c + "InfoPanel/Window/InfoText",
        SkipBtn=c + "ObjectivePanel/SkipBtn",
        PurchaseComputerBtn=c + "Level4Panel/Window/PurchaseComputerBtn",
        PurchaseLogoBtn=c + "Level7Panel/Window/PurchaseLogoBtn",
        EnterEditMode=c + "MainPanel/EnterEditMode",
        ExitEditButton=c + "ExitEditButton",
        EditModeHint=c + "EditModeHint",
        InteractButton=c + "MainPanel/InteractButton",
        CarIndicator=indicators(),
    )


def mobile_controls():
    return obj("MobileControlCanvas", comps=[comp("Canvas", False, sortingOrder=0),
                                             comp("RectTransform")], children=[
        node("LookArea", rt((0.42, 0), (1, 1), size=(0, 0)), [
            image("#ffffff00"), comp("TouchLookArea", sensitivity=0.15)]),
        node("Stick", rt((0, 0), pos=(190, 190), size=(250, 250)), [
            image(WHITE, HUD + "stick_base.png"),
            comp("TouchStick", radius=90, knob="MobileControlCanvas/Stick/Knob")], [
            picture("Knob", rt(size=(110, 110)), HUD + "stick_knob.png")]),
    ])


def pedal(name, rect, axis, value, icon, col):
    return node(name, rect, [image(col, HUD + "round.png"),
                             comp("TouchAxisButton", axis=axis, value=value)], [
        picture("Icon", rt(size=(70, 70)), icon)])


def car_controls():
    return obj("CarCanvas", active=False, comps=[comp("Canvas", sortingOrder=1),
                                                 comp("RectTransform"),
                                                 comp("DrivingControls")], children=[
        pedal("SteerLeft", rt((0, 0), pos=(120, 130), size=(150, 150)), "Steer", -1,
              HUD + "icon_left.png", "#37474fcc"),
        pedal("SteerRight", rt((0, 0), pos=(300, 130), size=(150, 150)), "Steer", 1,
              HUD + "icon_right.png", "#37474fcc"),
        pedal("Gas", rt((1, 0), pos=(-130, 150), size=(170, 170)), "Throttle", 1,
              HUD + "icon_up.png", "#43a047cc"),
        pedal("Reverse", rt((1, 0), pos=(-310, 120), size=(140, 140)), "Throttle", -1,
              HUD + "icon_down.png", "#e53935cc"),
        pedal("Handbrake", rt((1, 0), pos=(-310, 290), size=(120, 120)), "Brake", 1,
              UI + "icon_shield.png", "#546e7acc"),
        button("GetOutButton", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 40), size=(260, 80)),
               "GET OUT", [director_call("GetOutCar")], col=ORANGE),
    ])


def minimap():
    return obj("MiniMapCanvas", comps=[comp("Canvas", sortingOrder=1), comp("RectTransform")],
               children=[
        node("Frame", rt((1, 1), pivot=(1, 1), pos=(-20, -108), size=(236, 236)),
             [image("#1b2438e6", raycast=False)], [
            node("Map", rt(size=(212, 212)), [comp("RawImage", color=WHITE,
                                                   raycastTarget=False)]),
            picture("You", rt(size=(18, 18)), UI + "circle.png", GOLD),
        ]),
    ])


def canvases(shop):
    return [mobile_controls(), car_controls(), minimap(), main_canvas(shop)]
