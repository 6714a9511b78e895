"""The player's walking character and the café's customers with their two loops."""
from .cafe import IN_X, OUT_X
from .core import box, comp, obj, prefab
from .models import model, model_override

PLAYER_START = (19.0, 0.0, -7.5)   # on the pavement in front of the home, facing the café


def player():
    """The walking character: its first child is the head with the main camera, its second
    the broom it holds in the cleaning level (named "Broom", with a collider that sweeps)."""
    head = obj("CameraPivot", pos=(0, 1.6, 0), children=[
        obj("Main Camera", tag="MainCamera", comps=[
            comp("Camera", fieldOfView=65, nearClipPlane=0.1, farClipPlane=400, depth=0),
        ]),
    ])
    # The held broom faces where the head looks, its handle rising from the floor ahead into
    # the lower right of the view (where a level gaze still sees it), its bristles on the
    # floor in front, seen when looking down to sweep.
    held = obj("Broom", active=False, comps=[
        box((0.8, 0.7, 1.5), (0.25, 0.35, 0.45), trigger=True),
        comp("TurnWith", target="Player/CameraPivot")], children=[
            obj("Stick", pos=(0.2, 0.02, 1.5), rot=(-34.8, 0, 0), comps=[model("broom")]),
        ])
    return obj("Player", tag="Player", pos=PLAYER_START, rot=(0, 0, 0), active=False, comps=[
        comp("CharacterController", radius=0.35, height=1.8, center=[0, 0.9, 0],
             stepOffset=0.35),
        comp("FirstPersonController", walkSpeed=4.5),
    ], children=[head, held])


# The outdoor loop along both pavements of Main Street, and the loop through the café. Both
# have eight points, so a customer's one index means the same stretch on either loop. The
# café loop is a ring, never a there-and-back: customers go in by the west half of the
# doorway and come out by its east half (a rail between them), walk east along the shop side
# of the pavement, turn at its east end by two points (one to arrive at, one to leave from)
# onto its road side and walk back west to the way in, so no two ever meet head on. Each
# point has neighbours to either side (lanes), laid across the way customers walk through
# it, and customers take the five lanes in turn, so ten of them walking close together never
# crowd one spot or queue for it: no two customers close to each other ever head for the
# same point.
OUTDOOR = [(36, 6.5, (0, 0.7)), (22, 6.5, (0, 0.7)), (4, 6.5, (0, 0.7)), (-12, 6.5, (0.7, 0)),
           (-12, -6.5, (0.7, 0)), (4, -6.5, (0, 0.7)), (22, -6.5, (0, 0.7)),
           (36, -6.5, (0.7, 0))]
THROUGH_CAFE = [(34.0, 8.2, (0.4, 0.4)),        # out of the café, at the pavement's east end
                (33.0, 5.0, (0.4, -0.4)),       # turned onto its road side
                (IN_X - 1.1, 5.6, (0.3, -0.3)),  # before the way in, west of its mouth
                (IN_X - 0.8, 15.0, (0.5, 0)),   # past the rail, inside
                (15.5, 19.0, (0.7, 0)),         # by the PCs
                (21.5, 24.5, (0.2, 0.8)),       # at the back
                (25.5, 15.0, (0.7, -0.35)),     # by the lounge
                (OUT_X + 0.6, 14.4, (0.4, -0.3))]  # before the way out
# Lanes: the point itself, then neighbours half a step and a step to either side.
LANES = (("", 0), ("L", -0.5), ("R", 0.5), ("LL", -1), ("RR", 1))

# Walking speeds (m/s): people walk at their own pace, so a crowd strung out along the loop
# does not close up into one knot.
SPEEDS = (2.2, 2.0, 2.35, 2.1, 2.3, 1.95, 2.25, 2.05, 2.4, 2.15)


def _points(prefix, loop):
    out = []
    for i, (x, z, (dx, dz)) in enumerate(loop):
        for lane, side in LANES:
            px, pz = x + side * dx, z + side * dz
            out.append(obj("%s%d%s" % (prefix, i, lane),
                           pos=(px, 0.05 if 10 < pz < 28 and 10 < px < 34 else 0.0, pz)))
    return out


def waypoints():
    return obj("Waypoints", children=_points("Out", OUTDOOR) + _points("In", THROUGH_CAFE))


def customers(count=10):
    """Customers, each starting at its own point of the loops (so they spread out), in its
    own lane, at its own pace, each with a look of their own, and switched on by the level
    director in the business levels."""
    n = len(OUTDOOR)
    people = []
    for k in range(count):
        lane = LANES[k % len(LANES)][0]
        order = [(k + i) % n for i in range(n)]
        out = ["Waypoints/Out%d%s" % (i, lane) for i in order]
        inside = ["Waypoints/In%d%s" % (i, lane) for i in order]
        x, z, _ = OUTDOOR[order[-1]]
        x += (k % 3 - 1) * 0.8
        people.append(prefab("prefabs/customer.json", name="Customer%d" % (k + 1),
                             pos=(x, 0, z), active=False,
                             override=model_override("Body", "person_%02d" % (k + 1)),
                             comps=[comp("NavMeshAgent", speed=SPEEDS[k % len(SPEEDS)]),
                                    comp("CustomerWandering", waypoints=out,
                                         Inwaypoints=inside)]))
    return obj("Customers", children=people)


def customer_paths(count=10):
    return ["Customers/Customer%d" % (k + 1) for k in range(count)]
