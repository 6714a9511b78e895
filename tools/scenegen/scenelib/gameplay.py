"""The gameplay scene's controllers: the level director with its level table, the level
clock, the play-time counter, the clip registry, the cameras (cut-scene moves, the driving
camera, the minimap's) and the light."""
from .core import comp, look_angles, num, obj
from .people import customer_paths
from .places import car_indicators

RECORD = "data/GameData.json"

CLIPS = ("MainMenuClip", "GamePlayClip", "GenericButtonClip", "LockedButton", "LevelFailedClip",
         "LevelSuccessClip", "PurchaseError", "AddCash", "InCafe", "RewardedVideoWatched",
         "DoorOpenCLose", "HelloSirMale", "HelloSirFeMale")


def cut_camera(name, move):
    keys = [{"time": num(t), "position": [num(c) for c in frm], "rotation": look_angles(frm, to)}
            for t, frm, to in move["keys"]]
    return obj(name, active=False, pos=move["keys"][0][1], rot=keys[0]["rotation"], comps=[
        comp("Camera", fieldOfView=55, nearClipPlane=0.2, farClipPlane=400, depth=10),
        comp("CameraPath", keys=keys),
    ])


def cut_cameras(levels):
    cams = []
    for i, lv in enumerate(levels):
        cams.append(cut_camera("Level%dStart" % i, lv["startCam"]))
        cams.append(cut_camera("Level%dEnd" % i, lv["endCam"]))
    return obj("CutCams", children=cams)


def level_table(levels):
    table = []
    for i, lv in enumerate(levels):
        entry = {"Objective": lv["objective"], "EndText": lv["endText"],
                 "ToActive": lv["toActive"], "StartCutCam": "CutCams/Level%dStart" % i,
                 "EndingCutCam": "CutCams/Level%dEnd" % i}
        if "time" in lv:
            entry["Time"] = lv["time"]
        table.append(entry)
    return table


def director(levels):
    return obj("GamePlayHandler", comps=[comp(
        "GamePlayHandler",
        gdata=RECORD,
        GameLevel=level_table(levels),
        EditModePosition="Town/Cafe/Interior/EditModePosition",
        Car="Car",
        Cargo="Town/Cafe/Cargo",
        TimeInGame="TimeInGame",
        CafeDoor="Town/Cafe/DoorHinge/Door",
        CafeDoorSign="Town/Cafe/CafeDoorSign",
        Keyboard="Town/Cafe/Interior/OwnerDesk/My Keyboard",
        Player="Player",
        TouchToTexture="TouchToTexture",
        TimeHandler="TimeHandler",
        Customer=customer_paths(),
    )])


def systems(levels):
    clips = {name: "audio/%s.wav" % name for name in CLIPS}
    return [
        director(levels),
        obj("TimeHandler", active=False, comps=[comp("TimeHandler")]),
        obj("TimeInGame", active=False, comps=[comp("TimeInGame")]),
        obj("AudioClipsSource", comps=[comp("AudioClipsSource", **clips)]),
        obj("Sun", rot=(50, -35, 0), comps=[comp("Light", color="#fff4e0", intensity=1.05)]),
        obj("RenderSettings", comps=[comp("RenderSettings", ambientLight="#737b8c",
                                          fogColor="#b9d3ea", fogStartDistance=70,
                                          fogEndDistance=220)]),
        # Where the deal of level 0 leaves the player: outside the café door.
        obj("DealPoint", pos=(20.0, 0.0, 5.8), rot=(0, 0, 0), active=False),
        obj("TouchToTexture", active=False, comps=[comp(
            "TouchToGetTexture", panel="Canvas/TextureChoices",
            button="Canvas/Templates/TextureChoice")]),
    ]


def world_cameras():
    return [
        obj("CarCamera", tag="MainCamera", active=False, comps=[
            comp("Camera", fieldOfView=60, nearClipPlane=0.2, farClipPlane=400, depth=5),
            comp("CarCamera", distance=6.5, height=2.4, lookHeight=1.0, damping=6)]),
        obj("MiniMapCamera", pos=(19, 60, -7.5), rot=(90, 0, 0), comps=[
            comp("Camera", orthographic=True, orthographicSize=28, depth=-10,
                 nearClipPlane=1, farClipPlane=120),
            comp("Minimap", target="Player", image="MiniMapCanvas/Frame/Map", height=60,
                 rotateWithTarget=True, resolution=256)]),
    ]


def indicators():
    return car_indicators()
