"""The gaming café: its four decorable surfaces, walls, door, sign board, volumes, and the
interior with everything the player can buy, use or sweep.

The café stands north of Main Street, x from 10 to 34, z from 10 to 28; its double door is in
the front (south) wall at x 17.4 to 22.8.
"""
from .core import box, capsule, comp, mesh, obj, prefab
from .models import drawn_by, model, model_override, modelled
from .town import FLOOR_TOP, TEX, WALL, block, marker, quad

X0, X1, Z0, Z1 = 10.0, 34.0, 10.0, 28.0
HEIGHT = 3.8
DOOR_X0, DOOR_X1, DOOR_H = 17.4, 22.8, 2.5
# A post splits the doorway down its middle, and low rails run on from it into the café and out
# over the pavement: customers go in by the west half and out by the east one, so the two
# streams never meet. The navigation mesh keeps about 0.9 m clear of walls, so each half is
# 2.6 m wide: room for one customer to step round another.
POST_X, POST_W = (DOOR_X0 + DOOR_X1) / 2, 0.2
LEAF_W = (DOOR_X1 - DOOR_X0 - POST_W) / 2
IN_X = (DOOR_X0 + POST_X - POST_W / 2) / 2   # the middle of the way in
OUT_X = (POST_X + POST_W / 2 + DOOR_X1) / 2  # the middle of the way out
RAIL_IN_END, RAIL_OUT_END = 13.8, 8.0         # how far the rails reach in and out
WALL_COL = "#e8d5b5"
MY_TEX = "textures/MyTexture/"

PC_Z = (14.0, 16.6, 19.2, 21.8, 24.4)
CONSOLE_Z = (18.1, 20.3, 22.5, 24.7, 26.9)


def surface(name, start, center, size, tiling, extra=()):
    """A decorable surface: tagged "Editable", showing its starting texture."""
    comps = [mesh("cube", "#ffffff", MY_TEX + name + "/" + start + ".png", tiling), box(),
             comp("GetTextures")]
    comps.extend(extra)
    return obj(name, tag="Editable", pos=center, scale=size, comps=comps)


def surfaces(starts):
    t = WALL
    cx, cz = (X0 + X1) / 2, (Z0 + Z1) / 2
    return [
        surface("Cafe_Floor", starts["Cafe_Floor"], (cx, FLOOR_TOP / 2, cz),
                (X1 - X0, FLOOR_TOP, Z1 - Z0), (12, 9),
                [comp("NavMeshSurface", includeChildren=False)]),
        surface("Cafe_Ceiling", starts["Cafe_Ceiling"], (cx, HEIGHT + 0.05, cz),
                (X1 - X0, 0.1, Z1 - Z0), (8, 6)),
        # The back wall, facing whoever walks in.
        surface("Cafe_InnerWall", starts["Cafe_InnerWall"], (cx, HEIGHT / 2, Z1 - t / 2),
                (X1 - X0, HEIGHT, t), (8, 1.3)),
        # The low wall around the console lounge.
        surface("Cafe_BoundaryWall", starts["Cafe_BoundaryWall"], (28.0, 0.55, 22.35),
                (0.25, 1.1, 10.7), (6, 0.6)),
    ]


def walls():
    t = WALL
    cz = (Z0 + Z1) / 2
    h = HEIGHT + 0.1
    wz = Z0 + t / 2
    return obj("Walls", children=[
        block("WallWest", (X0 + t / 2, h / 2, cz), (t, h, Z1 - Z0 - t), WALL_COL),
        block("WallEast", (X1 - t / 2, h / 2, cz), (t, h, Z1 - Z0 - t), WALL_COL),
        block("WallFrontLeft", ((X0 + t + DOOR_X0) / 2, h / 2, wz), (DOOR_X0 - X0 - t, h, t),
              WALL_COL),
        block("WallFrontRight", ((DOOR_X1 + X1 - t) / 2, h / 2, wz), (X1 - t - DOOR_X1, h, t),
              WALL_COL),
        block("Lintel", ((DOOR_X0 + DOOR_X1) / 2, (DOOR_H + h) / 2, wz),
              (DOOR_X1 - DOOR_X0, h - DOOR_H, t), WALL_COL),
        block("DoorPost", (POST_X, DOOR_H / 2, wz), (POST_W, DOOR_H, t), WALL_COL),
    ])


def rail(name, z0, z1, floor_y):
    """A waist-high rail along the doorway's middle from z0 to z1: posts with a top and a
    middle bar, and one collider over it all (the navigation mesh keeps clear of it)."""
    length, cz = abs(z1 - z0), (z0 + z1) / 2
    n = max(2, int(length / 1.2) + 1)
    metal = "#8d8d8d"
    parts = [block("Post%d" % i, (0, 0.5, -length / 2 + 0.03 + i * (length - 0.06) / (n - 1)),
                   (0.06, 1.0, 0.06), metal, collider=False) for i in range(n)]
    parts += [block("Top", (0, 1.0, 0), (0.08, 0.06, length), "#5d4037", collider=False),
              block("Bar", (0, 0.5, 0), (0.03, 0.03, length), metal, collider=False)]
    return obj(name, pos=(POST_X, floor_y, cz), comps=[box((0.1, 1.05, length), (0, 0.525, 0))],
               children=parts)


def divider():
    return obj("DoorDivider", children=[
        rail("RailIn", Z0 + WALL, RAIL_IN_END, FLOOR_TOP),
        rail("RailOut", RAIL_OUT_END, Z0, 0.0),
    ])


def door():
    """The front door's two leaves, each from its jamb to the post. The west leaf is the
    door the game turns: its hinge is turned a quarter about the vertical so that the door's
    two positions are the orientations the interaction and the door volume give it: closed
    (-90.00001, 0, 270) across its half of the doorway, open (-90.00001, 270, 270) swung into
    the café. In the door's own frame y runs along its width and z up its height. The east
    leaf follows it, swinging into the café the other way. Kinematic bodies keep the leaves
    out of the navigation mesh's obstacles (customers walk through the doorway) while they
    still block the walking character. The door's model (hinge edge at its origin, standing
    up its y) is turned into each leaf's frame."""
    w, h = LEAF_W, DOOR_H - 0.05
    west = obj("DoorHinge", pos=(DOOR_X0, FLOOR_TOP, Z0 + WALL / 2), rot=(0, 90, 0), children=[
        obj("Door", rot=(270, 270, 270), layer="ThingToDisplay", comps=[
            box((0.08, w, h), (0, w / 2, h / 2)),
            comp("Rigidbody", isKinematic=True, useGravity=False),
        ], children=[
            obj("DoorPanel", rot=(0, 90, 90), comps=[model("cafe_door")]),
        ]),
    ])
    east = obj("DoorHingeEast", pos=(DOOR_X1, FLOOR_TOP, Z0 + WALL / 2), children=[
        obj("DoorEast", layer="ThingToDisplay", comps=[
            box((w, h, 0.08), (-w / 2, h / 2, 0)),
            comp("Rigidbody", isKinematic=True, useGravity=False),
            comp("PairedDoorLeaf", leader="Town/Cafe/DoorHinge/Door", openYaw=90),
        ], children=[
            obj("DoorPanel", rot=(0, 180, 0), comps=[model("cafe_door")]),
        ]),
    ])
    return [west, east]


def sign_board():
    """The café's open/closed board by the door; its name is its state. The street sees its
    "closed" face; turning it half round shows "open"."""
    board = obj("Sign Board Close", pos=(0, 1.25, 0), layer="ThingToDisplay", tag="Interactable",
                comps=[box((1.6, 0.95, 0.12))], children=[
                    obj("Frame", scale=(1.64, 0.98, 0.06), comps=[mesh("cube", "#5d4037")]),
                    quad("FaceClosed", (0, 0, -0.035), (1.6, 0.9),
                         "textures/ui/cafe_closed.png"),
                    quad("FaceOpen", (0, 0, 0.035), (1.6, 0.9), "textures/ui/cafe_open.png",
                         rot=(0, 180, 0)),
                ])
    # West of the door, where no customer walks: they come in from the east and go back east.
    return obj("CafeDoorSign", pos=(14.8, FLOOR_TOP, 8.7), active=False, children=[
        block("PostLeft", (-0.7, 0.9, 0), (0.08, 1.8, 0.08), "#3e2723"),
        block("PostRight", (0.7, 0.9, 0), (0.08, 1.8, 0.08), "#3e2723"),
        board,
        marker("SignMarker", (0, 2.8, 0)),
    ])


def pcs():
    desks, chairs, items = [], [], []
    for i, z in enumerate(PC_Z):
        desks.append(modelled(block("PCDesk%d" % (i + 1), (11.05, 0.375, z), (0.8, 0.75, 1.6),
                                    "#455a64"), "pc_desk"))
        chairs.append(modelled(block("PCChair%d" % (i + 1), (12.1, 0.25, z), (0.55, 0.5, 0.55),
                                     "#d32f2f"), "gaming_chair"))
        items.append(prefab("prefabs/pc.json", name="PC_%d" % (i + 1), pos=(11.05, 0.75, z),
                            rot=(0, 270, 0)))
    return [obj("PCDesks", children=desks), obj("PCChairs", children=chairs)] + items


def consoles():
    stands, seats, items = [], [], []
    for i, z in enumerate(CONSOLE_Z):
        stands.append(modelled(block("TvStand%d" % (i + 1), (33.3, 0.3, z), (0.6, 0.6, 1.5),
                                     "#37474f"), "tv_stand"))
        seats.append(obj("BeanBag%d" % (i + 1), pos=(31.4, 0.3, z),
                         comps=[model("bean_bag_%d" % (i + 1)), box((0.9, 0.6, 0.9))]))
        items.append(prefab("prefabs/console.json", name="Gaming_Consoles_%d" % (i + 1),
                            pos=(33.3, 0.6, z), rot=(0, 90, 0)))
    return [obj("TvStands", children=stands), obj("BeanBags", children=seats)] + items


CCTV_PLACES = [
    ((20.0, 3.35, 10.55), (20, 0, 0)),    # over the door, looking in
    ((10.55, 3.35, 27.45), (20, 135, 0)),  # back corner over the PCs
    ((10.55, 3.35, 12.0), (20, 45, 0)),    # front corner over the PCs
    ((33.45, 3.35, 27.45), (20, 225, 0)),  # the lounge
    ((33.45, 3.35, 10.55), (20, 315, 0)),  # the owner's desk
]


def cameras():
    return [prefab("prefabs/cctv.json", name="CCTV_%d" % (i + 1), pos=p, rot=r)
            for i, (p, r) in enumerate(CCTV_PLACES)]


PAINTING_PLACES = [
    ((13.5, 2.3, 27.66), 0), ((17.2, 2.3, 27.66), 0), ((26.6, 2.3, 27.66), 0),
    ((31.0, 2.45, 27.66), 0), ((10.34, 2.45, 15.3), 90), ((10.34, 2.45, 20.5), 90),
    ((33.66, 2.55, 21.4), 270),
]


def paintings():
    out = []
    for i, (p, yaw) in enumerate(PAINTING_PLACES):
        override = {"Artwork": {"components": [{"type": "MeshRenderer", "material": {
            "color": "#ffffff", "mainTexture": TEX + "painting%d.png" % (i + 1)}}]}}
        out.append(prefab("prefabs/painting.json", name="Painting%d" % (i + 1), pos=p,
                          rot=(0, yaw, 0), override=override))
    return out


def own_computer():
    """"My": the player's own computer on the owner's desk, bought at the computer shop; its
    parts' colliders and renderers are off until then."""
    def part(name, center, size, model_name):
        return obj(name, pos=center, comps=[box(size, enabled=False),
                                            model(model_name, enabled=False)])
    return obj("My", pos=(30.9, 0.75, 13.35), layer="ThingToDisplay",
               comps=[comp("Rigidbody", isKinematic=True, useGravity=False)], children=[
                   part("Monitor", (0, 0.42, 0.05), (0.9, 0.52, 0.04), "monitor_wide"),
                   part("Stand", (0, 0.1, 0.1), (0.12, 0.2, 0.12), "monitor_stand"),
                   part("Case", (0.75, 0.25, 0.05), (0.22, 0.5, 0.45), "pc_tower"),
               ])


def owner_desk():
    keyboard = obj("My Keyboard", pos=(30.3, 0.77, 12.95), layer="ThingToDisplay", comps=[
        box((0.7, 0.12, 0.35), (0, 0.03, 0))], children=[
            obj("Keys", comps=[model("keyboard")])])
    plate = obj("KeyboardPlate", pos=(30.3, 1.9, 13.2), scale=(1.2, 0.3, 0.02),
                comps=[mesh("cube", "#ffffff", TEX + "plate_keyboard.png", unlit=True)])
    return obj("OwnerDesk", children=[
        modelled(block("Desk", (30.5, 0.375, 13.3), (2.6, 0.75, 0.8), "#5d4037"), "desk_owner"),
        keyboard,
        own_computer(),
        plate,
        marker("KeyboardMarker", (30.3, 2.6, 13.1)),
    ])


def logo():
    """"Logo1": the café's logo over the back wall; its board shows once the logo is bought."""
    return obj("Logo1", pos=(22, 2.6, 27.66), layer="ThingToDisplay",
               comps=[comp("Rigidbody", isKinematic=True, useGravity=False)], children=[
                   obj("Board", scale=(1.8, 1.8, 0.05), comps=[
                       box(enabled=False),
                       mesh("cube", "#ffffff", TEX + "logo1.png", unlit=True, enabled=False)]),
                   obj("Light", pos=(0, 1.05, -0.12), scale=(1.2, 0.06, 0.1), comps=[
                       box(enabled=False), mesh("cube", "#fff59d", unlit=True, enabled=False)]),
               ])


def broom():
    """The broom to pick up in the cleaning level (level 2 switches it on), leaning by the
    door just past where its west leaf stands open."""
    return obj("Broom", pos=(DOOR_X0 - 0.5, FLOOR_TOP, Z0 + WALL + 0.45), active=False, layer="ThingToDisplay",
               tag="Interactable", comps=[box((0.5, 1.5, 0.5), (0, 0.75, 0))], children=[
                   # Leaning a little toward the wall behind it.
                   obj("Stick", rot=(0, 0, 6), comps=[model("broom")]),
                   obj("Plate", pos=(0, 1.9, 0), rot=(0, 225, 0), scale=(1.0, 0.25, 0.02),
                       comps=[mesh("cube", "#ffffff", TEX + "plate_broom.png", unlit=True)]),
               ])


def painter():
    """The decorator who sells surface textures; from level 3 on."""
    p = prefab("prefabs/person.json", name="Painter", pos=(13.6, FLOOR_TOP, 12.4),
               rot=(0, 90, 0), active=False, override={
                   **model_override("Body", "painter"),
                   "Plate": {"components": [{"type": "MeshRenderer", "material": {
                       "color": "#ffffff", "mainTexture": TEX + "plate_painter.png",
                       "unlit": True}}]}})
    p["children"] = [
        modelled(block("Bucket", (0.6, 0.2, 0.4), (0.3, 0.4, 0.3), "#1e88e5"), "paint_bucket"),
        modelled(block("Ladder", (-0.7, 1.2, 0), (0.5, 2.4, 0.1), "#8d6e63", collider=False),
                 "ladder"),
    ]
    return p


def edit_zone():
    """Where the player may enter edit mode, the mark that shows it in level 3, and the place
    edit mode puts the player."""
    return [
        obj("EditZone", pos=(22.25, 1.0, 13.2), comps=[
            box((2.5, 2.0, 2.5), trigger=True), comp("EnterEditMode")]),
        obj("EditMark", pos=(22.25, FLOOR_TOP + 0.005, 13.2), active=False, children=[
            block("Ring", (0, 0, 0), (2.5, 0.01, 2.5), "#ff9800", collider=False, unlit=True),
            block("Centre", (0, 0.002, 0), (2.1, 0.01, 2.1), "#fff3e0", collider=False,
                  unlit=True),
        ]),
        obj("EditModePosition", pos=(22.25, FLOOR_TOP, 11.2), rot=(0, 0, 0)),
    ]


def decor():
    lights = []
    for i, (x, z) in enumerate(((15, 14), (15, 22), (22, 14), (22, 22), (29, 14), (29, 22))):
        lights.append(block("Light%d" % (i + 1), (x, HEIGHT - 0.03, z), (2.4, 0.04, 0.5),
                            "#fffde7", collider=False, unlit=True))
    stools = [obj("Stool%d" % (i + 1), pos=(24.2 + i * 0.9, 0.35, 26.2),
                  comps=[model("bar_stool"), box((0.4, 0.35, 0.4))]) for i in range(3)]
    return [
        modelled(block("PlantWest", (10.7, 0.6, 26.9), (0.6, 1.2, 0.6), "#2e7d32"), "plant"),
        modelled(block("PlantEast", (27.5, 0.6, 11.0), (0.6, 1.2, 0.6), "#2e7d32"), "plant"),
        quad("PaintSign", (10.17, 2.6, 12.4), (2.4, 0.6), TEX + "sign_paint.png",
             rot=(0, 270, 0)),
        quad("PcZoneSign", (10.17, 3.3, 19.2), (3.2, 0.8), TEX + "sign_pc_zone.png",
             rot=(0, 270, 0)),
        quad("LoungeSign", (28.0, 1.45, 16.9), (1.8, 0.45), TEX + "sign_lounge.png"),
        block("Rug", (20, 0.06, 20), (5, 0.02, 7), "#3949ab", collider=False),
        obj("CeilingLights", children=lights),
        obj("SnackBar", children=[
            # The counter's model has its top on it.
            modelled(block("Counter", (25.1, 0.55, 27.2), (3.2, 1.1, 0.7), "#4e342e"),
                     "snack_counter"),
            quad("Sign", (25.1, 1.65, 27.68), (2.2, 0.55), TEX + "sign_snacks.png"),
            modelled(block("Fridge", (26.9, 0.9, 27.3), (0.6, 1.8, 0.6), "#eceff1"), "fridge"),
        ] + stools),
    ]


def cargo():
    """Delivery boxes by the café's side wall, there from level 1 on."""
    boxes = [modelled(block("Pallet", (0, 0.08, 0), (1.4, 0.16, 1.2), "#a1887f"), "pallet")]
    for i, (x, y, z, s) in enumerate(((-0.3, 0.46, -0.2, 0.6), (0.35, 0.46, 0.15, 0.6),
                                       (0.0, 1.06, 0.0, 0.6), (0.3, 0.41, -0.35, 0.5))):
        boxes.append(modelled(block("Box%d" % (i + 1), (x, y, z), (s, s, s), "#c49a6c"),
                              "box_large" if s > 0.55 else "box_small"))
    return obj("Cargo", pos=(35.6, 0, 13.5), active=False, children=boxes)


def cafe(starts):
    interior = (pcs() + consoles() + cameras() + paintings() +
                [owner_desk(), logo(), broom(), painter()] + edit_zone() + decor())
    return obj("Cafe", children=surfaces(starts) + [
        walls(),
        block("Roof", ((X0 + X1) / 2, HEIGHT + 0.3, (Z0 + Z1) / 2), (X1 - X0 + 0.4, 0.3,
              Z1 - Z0 + 0.4), "#ffffff", TEX + "roof.png", (6, 4.5), collider=False),
        quad("Sign", (22, 3.35, Z0 - 0.04), (4.8, 1.2), TEX + "sign_cafe.png"),
        drawn_by(quad("Window1", (13.2, 1.7, Z0 - 0.02), (1.6, 1.5), TEX + "window.png"), "window"),
        drawn_by(quad("Window2", (15.6, 1.7, Z0 - 0.02), (1.6, 1.5), TEX + "window.png"), "window"),
        drawn_by(quad("Window3", (26.0, 1.7, Z0 - 0.02), (1.6, 1.5), TEX + "window.png"), "window"),
        drawn_by(quad("Window4", (30.4, 1.7, Z0 - 0.02), (1.6, 1.5), TEX + "window.png"), "window"),
    ] + door() + [
        divider(),
        obj("DoorVolume", pos=((DOOR_X0 + DOOR_X1) / 2, 1.25, 8.9), comps=[
            box((DOOR_X1 - DOOR_X0 + 0.4, 2.5, 2.0), trigger=True), comp("CafeDoorOpenByPublic")]),
        obj("InCafe", pos=((X0 + X1) / 2, HEIGHT / 2, (Z0 + Z1) / 2), comps=[
            box((X1 - X0 - 2 * WALL, HEIGHT, Z1 - Z0 - 2 * WALL), trigger=True),
            comp("InCafe")]),
        sign_board(),
        cargo(),
        marker("CafeMarker", (20, 5.0, 8.6), kind="CafeMarker"),
        obj("Interior", children=interior),
    ])


# Litter: rows across the café floor, clear of the furniture (scenegen checks every piece
# lies on the floor, outside furniture and within a broom's reach of the door's side), the
# first row past the open doors' edges and the end of the rail between them, so that nobody
# sweeps into a corner behind them.
LITTER_ROWS = (14.6, 17.0, 19.8, 23.0)
LITTER_COLUMNS = (15.2, 17.4, 19.6, 21.8, 24.2, 26.6)


def garbage():
    """The litter on the café floor, switched on in the cleaning level."""
    kinds = ("prefabs/garbage_can.json", "prefabs/garbage_paper.json", "prefabs/garbage_bag.json")
    pieces = []
    n = 0
    for zi, z in enumerate(LITTER_ROWS):
        for xi, x in enumerate(LITTER_COLUMNS):
            # A fixed scatter, so no two rows line up.
            jx = ((n * 37) % 9 - 4) * 0.1
            jz = ((n * 53) % 7 - 3) * 0.12
            # Every other can is a bottle.
            bottle = model_override("Can", "garbage_bottle") if n % 6 == 3 else None
            pieces.append(prefab(kinds[n % 3], name="Garbage%02d" % (n + 1),
                                 pos=(x + jx, FLOOR_TOP, z + jz), rot=(0, (n * 47) % 360, 0),
                                 override=bottle))
            n += 1
    return obj("Garbage", active=False, children=pieces)


def litter_problems(objects):
    """What is wrong with where the litter lies, as texts (none when all is well)."""
    from .placement import check_litter
    return check_litter(objects, (X0 + WALL, X1 - WALL, Z0 + WALL, Z1 - WALL),
                        (IN_X, Z0 + WALL + 0.5), FLOOR_TOP)
