"""The buildings other than the café: home, office, computer shop, logo-design shop, pawn
shop, and the parking lot with the cars. All of them are walk-in rooms with open doorways;
the people the player talks to stand inside."""
from .core import box, comp, mesh, obj, prefab
from .models import model, model_override, modelled
from .town import TEX, block, building, desk, marker, quad

PERSON = "prefabs/person.json"


def person(name, pos, yaw, look, plate, extra_children=None):
    """Someone the player talks to: named for the interaction, drawn by the model `look`,
    with a plate over the head."""
    override = {**model_override("Body", look),
        "Plate": {"components": [{"type": "MeshRenderer", "material": {
            "color": "#ffffff", "mainTexture": TEX + "plate_" + plate + ".png", "unlit": True}}]}}
    p = prefab(PERSON, name=name, pos=pos, rot=(0, yaw, 0), override=override)
    if extra_children:
        p["children"] = extra_children
    return p


def home():
    interior = [
        modelled(block("Bed", (14.2, 0.3, -21.5), (2.0, 0.6, 2.6), "#5c6bc0"), "bed"),
        modelled(block("Pillow", (14.2, 0.7, -22.5), (1.6, 0.2, 0.5), "#eceff1", collider=False),
                 "pillow"),
        modelled(block("Sofa", (23.5, 0.4, -20.5), (1.0, 0.8, 2.6), "#8d6e63"), "sofa"),
        block("Rug", (19, 0.06, -17), (4, 0.02, 3), "#ef9a9a", collider=False),
        modelled(desk("Table", (19, 0, -17.5), (1.6, 0.75, 1.0), "#a1887f"), "table"),
        modelled(block("Tv", (25.6, 1.3, -17), (0.1, 0.8, 1.4), "#263238"), "tv_wall"),
        modelled(block("Plant", (13, 0.6, -11.2), (0.5, 1.2, 0.5), "#43a047"), "plant"),
    ]
    return building("Home", 12, 26, -24, -10, 3.4, "#f2e6c9", "north", 19, "#d7ccc8",
                    sign="home", interior=interior, windows=(14.8, 23.2))


def office():
    interior = [
        modelled(desk("DealerDesk", (-21, 0, -18.6), (2.4, 0.78, 0.9), "#5d4037"), "desk_dealer"),
        modelled(block("FilingCabinet", (-28.8, 0.7, -24.5), (0.8, 1.4, 0.6), "#90a4ae"),
                 "filing_cabinet"),
        modelled(block("Shelf", (-13.2, 1.0, -22), (0.5, 2.0, 3.0), "#6d4c41"), "bookshelf"),
        modelled(block("Plant", (-28.9, 0.6, -11.4), (0.5, 1.2, 0.5), "#43a047"), "plant"),
        modelled(block("VisitorChair", (-21, 0.25, -16.9), (0.6, 0.5, 0.6), "#455a64"),
                 "visitor_chair"),
        person("Dealer", (-21, 0.05, -20), 0, "dealer", "dealer"),
    ]
    extra = [
        # Level 0's objects: the office's music (element 0), the marker over the door, the
        # papers of the deal and the desk lamp.
        obj("OfficeMusic", pos=(-21, 2.0, -18), active=False, comps=[
            comp("AudioSource", enabled=False, clip="audio/MainMenuClip.wav", loop=True,
                 volume=0.7, playOnAwake=True)]),
        marker("OfficeMarker", (-21, 5.2, -8.8)),
        block("DealPapers", (-21.3, 0.8, -18.5), (0.5, 0.02, 0.35), "#fafafa", collider=False,
              active=False),
        obj("DealerLamp", pos=(-20.1, 0.78, -18.7), active=False, children=[
            modelled(block("Stand", (0, 0.2, 0), (0.06, 0.4, 0.06), "#212121", collider=False),
                     "desk_lamp"),
            obj("Shade", pos=(0, 0.45, 0), scale=(0.3, 0.15, 0.3),
                comps=[mesh("sphere", "#fff176", unlit=True)]),
        ]),
    ]
    return building("Office", -30, -12, -26, -10, 3.6, "#b0bec5", "north", -21, "#cfd8dc",
                    sign="office", interior=interior, windows=(-27, -15), extra=extra)


def computer_shop():
    shelf_pcs = []
    for i in range(4):
        x = -28.6
        z = 12 + i * 2.4
        shelf_pcs.append(modelled(block("DisplayPC%d" % (i + 1), (x, 1.1, z), (0.5, 0.5, 0.25),
                                        "#263238"), "display_pc"))
    interior = [
        modelled(desk("Counter", (-22, 0, 17.8), (3.6, 1.0, 0.8), "#1565c0"),
                 "counter_computer_shop"),
        modelled(block("Shelf", (-29.2, 0.6, 15.6), (0.8, 1.2, 9.0), "#90a4ae"), "shop_shelf"),
        obj("DisplayPCs", children=shelf_pcs),
        block("Poster", (-22, 2.0, 21.68), (3, 1.2, 0.02), "#ffffff", TEX + "screen_pc.png",
              collider=False),
        person("Shop Keeper", (-22, 0.05, 19.1), 180, "shop_keeper", "shop_keeper"),
    ]
    extra = [marker("ShopMarker", (-22, 5.0, 8.8))]
    return building("ComputerShop", -30, -14, 10, 22, 3.6, "#e3f2fd", "south", -22, "#eceff1",
                    sign="computer_shop", interior=interior, windows=(-27.5, -16.5),
                    extra=extra)


def logo_shop():
    interior = [
        modelled(desk("DrawingDesk", (-44, 0, 17.8), (2.6, 0.8, 1.0), "#6a1b9a"), "drawing_desk"),
        modelled(block("Easel", (-49.5, 1.0, 19.5), (0.1, 2.0, 1.4), "#8d6e63"), "easel"),
        block("LogoSample", (-44, 2.1, 21.68), (1.6, 1.6, 0.02), "#ffffff",
              TEX + "logo1.png", collider=False),
        person("Designer", (-44, 0.05, 19.1), 180, "designer", "designer"),
    ]
    extra = [marker("ShopMarker", (-44, 5.0, 8.8))]
    return building("LogoShop", -52, -36, 10, 22, 3.6, "#f3e5f5", "south", -44, "#f5f5f5",
                    sign="logo_design", interior=interior, windows=(-49.5, -38.5),
                    extra=extra)


def pawn_shop():
    # Paintings for sale hang on the walls (pictures only; the café's own places are
    # "Painting1" to "Painting7").
    hung = []
    for i in range(7):
        x = -50.5 + i * 2.1
        hung.append(block("Display%d" % (i + 1), (x, 1.8, -21.68), (1.0, 1.25, 0.02),
                          "#ffffff", TEX + "painting%d.png" % (i + 1), collider=False))
    interior = [
        modelled(desk("Counter", (-44, 0, -17.8), (3.0, 1.0, 0.8), "#6d4c41"), "counter_pawn_shop"),
        obj("Displays", children=hung),
        modelled(block("Clock", (-36.3, 2.0, -16), (0.05, 0.6, 0.6), "#ffd54f", collider=False),
                 "wall_clock"),
        person("Artist", (-44, 0.05, -19.1), 0, "artist", "artist"),
    ]
    extra = [marker("ShopMarker", (-44, 5.0, -8.8))]
    return building("PawnShop", -52, -36, -22, -10, 3.6, "#d7ccc8", "north", -44, "#bcaaa4",
                    sign="pawn_shop", interior=interior, windows=(-49.5, -38.5), extra=extra)


# ---- the parking lot and the cars ---------------------------------------------------------

CAR = "prefabs/car.json"
CAR_SLOTS = {"Carade": (40, "car_hatchback"), "X8": (46, "car_sedan"),
             "HeatC11": (52, "car_sports")}
CAR_Z = -15


def only_in(o, *levels):
    """Gives `o` its levels: it switches itself off in every other one."""
    o.setdefault("components", []).append(comp("OnlyInLevels", Levels=list(levels)))
    return o


def car(name, x, model_name, owned_from_start):
    """A car as the level director and the driving code expect it: an object named like the
    car whose first child is the drivable vehicle, named like the car too."""
    vehicle = prefab(CAR, name=name, active=owned_from_start, comps=[model(model_name)])
    return obj(name, pos=(x, 0, CAR_Z), children=[vehicle])


def parking():
    lines = []
    for i, x in enumerate((37, 43, 49, 55)):
        lines.append(block("Line%d" % i, (x, 0.03, -15), (0.15, 0.01, 5), "#fafafa",
                           collider=False))
    return obj("Parking", children=[
        block("Lot", (46, 0.015, -15), (20, 0.02, 14), "#ffffff", TEX + "road.png", (2, 2),
              collider=False, tag="Road"),
        obj("Lines", children=lines),
        obj("ParkingSign", pos=(46, 0, -22.4), active=False, children=[
            block("Post", (0, 1.4, 0), (0.15, 2.8, 0.15), "#37474f"),
            block("Board", (0, 3.2, 0), (3.6, 0.9, 0.04), "#ffffff", TEX + "sign_parking.png",
                  collider=False),
        ]),
        # Over the Carade, for level 5 only (its objects stay on in later levels).
        only_in(marker("ParkingMarker", (40, 4.2, -15)), 5),
    ])


def cars():
    return obj("Car", children=[car(n, x, c, n == "Carade") for n, (x, c) in CAR_SLOTS.items()])


def car_indicators():
    return ["Car/%s/%s/CarMarker" % (n, n) for n in CAR_SLOTS]
