"""The prefabs the gameplay scene places: people, customers, the café's items, paintings,
the car and the litter. Each is one object written to assets/prefabs/<name>.json."""
from .core import box, capsule, comp, mesh, obj
from .models import model


def _hidden_part(name, center, size, model_name, rot=None):
    """A part of a buyable item: its collider and renderer stay off until it is bought."""
    return obj(name, pos=center, rot=rot, comps=[box(size, enabled=False),
                                                 model(model_name, enabled=False)])


def person():
    """Someone in town the player talks to, standing idle (the animator plays the model's
    clips). The plate over the head names them; each one overrides the body's model."""
    return obj("Person", layer="ThingToDisplay", tag="Interactable",
               comps=[capsule(0.35, 1.8, (0, 0.9, 0)), comp("Animator")], children=[
                   obj("Body", comps=[model("person_01")]),
                   obj("Plate", pos=(0, 2.25, 0), scale=(1.2, 0.3, 0.02),
                       comps=[mesh("cube", "#ffffff", unlit=True)]),
               ])


def customer():
    """A walk-in customer: walked by the navigation mesh along the loops its walker is given,
    seen by the café's volumes through its kinematic body."""
    return obj("Customer", tag="Customer", comps=[
        # The lowest avoidance quality: in the café doorway it jams less than the higher ones
        # and costs a sixth of the best.
        comp("NavMeshAgent", speed=2.2, acceleration=8, radius=0.3, height=1.8, avoidanceQuality=1),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        capsule(0.3, 1.8, (0, 0.9, 0)),
        comp("Animator"),
        comp("CustomerWandering"),
    ], children=[obj("Body", comps=[model("person_01")])])


def pc():
    """A gaming PC on its desk: screen, tower, keyboard."""
    return obj("PC", layer="ThingToDisplay",
               comps=[comp("Rigidbody", isKinematic=True, useGravity=False)], children=[
                   _hidden_part("Screen", (0, 0.38, 0.18), (0.75, 0.44, 0.04), "pc_monitor"),
                   _hidden_part("Tower", (0.55, 0.24, 0.12), (0.2, 0.48, 0.42), "pc_tower"),
                   _hidden_part("Keys", (0, 0.02, -0.12), (0.5, 0.03, 0.17), "keyboard"),
               ])


def console():
    """A game console with its television."""
    return obj("Console", layer="ThingToDisplay",
               comps=[comp("Rigidbody", isKinematic=True, useGravity=False)], children=[
                   _hidden_part("Tv", (0, 0.55, 0.15), (1.25, 0.72, 0.06), "tv"),
                   _hidden_part("Box", (0, 0.05, -0.1), (0.4, 0.1, 0.3), "console"),
                   _hidden_part("Pad", (0.35, 0.03, -0.35), (0.18, 0.05, 0.11), "gamepad"),
               ])


def cctv():
    """A security camera on the wall."""
    return obj("Cctv", layer="ThingToDisplay",
               comps=[comp("Rigidbody", isKinematic=True, useGravity=False)], children=[
                   _hidden_part("Mount", (0, 0.1, -0.1), (0.08, 0.2, 0.08), "cctv_mount"),
                   _hidden_part("Body", (0, 0, 0.1), (0.18, 0.16, 0.34), "cctv_body"),
                   _hidden_part("Lens", (0, 0, 0.28), (0.11, 0.03, 0.11), "cctv_lens",
                                rot=(90, 0, 0)),
               ])


def painting():
    """A painting's place on the café wall: the painting (first child) hangs once bought."""
    return obj("Painting", layer="ThingToDisplay",
               comps=[comp("Rigidbody", isKinematic=True, useGravity=False)], children=[
                   obj("Artwork", active=False, scale=(0.9, 1.12, 0.05),
                       comps=[mesh("cube", "#ffffff"), box()]),
                   obj("Hook", pos=(0, 0.62, 0), scale=(0.06, 0.06, 0.03),
                       comps=[mesh("sphere", "#9e9e9e")]),
               ])


def car():
    """A drivable car: chassis body, collider, vehicle controller and the car's model on
    this object; its fourth child (index 3) is where the driver stands after getting out,
    its fifth the clearance sensor beside that door. The model's wheels follow the wheel
    objects, which the controller turns."""
    wheels = [obj(name, pos=(x, 0.35, z)) for name, x, z in (
        ("WheelFL", -0.82, 1.35), ("WheelFR", 0.82, 1.35), ("WheelRL", -0.82, -1.3),
        ("WheelRR", 0.82, -1.3))]
    return obj("Vehicle", layer="ThingToDisplay", tag="Interactable", comps=[
        comp("Rigidbody", mass=1100, centerOfMass=[0, 0.35, 0], angularDrag=0.5),
        box((1.8, 0.7, 4.2), (0, 0.8, 0)),
        comp("VehicleController", enabled=False, wheelRadius=0.35, maxSpeed=80,
             wheels=["./WheelFL", "./WheelFR", "./WheelRL", "./WheelRR"]),
        # The level start enables the renderer of each child of a car's object, and this
        # object is that child.
        model("car_hatchback"),
    ], children=[
        # Places on the body (the model draws them), which keep the exit point fourth.
        obj("Body", pos=(0, 0.78, 0)),
        obj("Cabin", pos=(0, 1.32, -0.25)),
        obj("Lights", pos=(0, 0.85, 2.11)),
        obj("ExitPoint", pos=(-1.9, 0, 0.2)),
        obj("CheckExit", pos=(-1.9, 1.15, 0.2), comps=[
            box((1.0, 1.4, 1.8), trigger=True), comp("CheckExit")]),
        wheels[0], wheels[1], wheels[2], wheels[3],
        obj("CarMarker", pos=(0, 3.0, 0), comps=[comp("CarMarker")], children=[
            obj("Pin", scale=(0.6, 0.6, 0.6), comps=[mesh("sphere", "#00e5ff", unlit=True)]),
        ]),
    ])


def _garbage(name, child):
    return obj(name, comps=[box((0.7, 0.8, 0.7), (0, 0.4, 0), trigger=True),
                            comp("ClearGarbage")], children=[child])


def garbage_can():
    """A can (or, where the scene says so, a bottle) lying on the floor."""
    return _garbage("GarbageCan", obj("Can", pos=(0, 0.09, 0), comps=[model("garbage_can")]))


def garbage_paper():
    return _garbage("GarbagePaper", obj("Paper", pos=(0, 0.1, 0),
                                        comps=[model("garbage_paper")]))


def garbage_bag():
    return _garbage("GarbageBag", obj("Bag", pos=(0, 0.22, 0), comps=[model("garbage_bag")]))


ALL = {
    "person": (person, "Someone in town the player talks to."),
    "customer": (customer, "A walk-in customer of the café."),
    "pc": (pc, "A gaming PC of the café."),
    "console": (console, "A game console of the café."),
    "cctv": (cctv, "A security camera of the café."),
    "painting": (painting, "A painting's place in the café."),
    "car": (car, "A drivable car."),
    "garbage_can": (garbage_can, "A piece of litter: a can."),
    "garbage_paper": (garbage_paper, "A piece of litter: crumpled paper."),
    "garbage_bag": (garbage_bag, "A piece of litter: a bin bag."),
}
