"""Vectors, rotation matrices and quaternions as plain tuples, in the engine's frame:
x right, y up, z forward. Angles are degrees; rotations follow the usual right-hand
formulas on the coordinates, as the engine's own quaternions do (yaw 90 turns +z to +x)."""
import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def normalize(a):
    n = math.sqrt(dot(a, a))
    return (0.0, 0.0, 0.0) if n == 0 else (a[0] / n, a[1] / n, a[2] / n)


# ---- 3x3 rotations (rows) ---------------------------------------------------------------

def rot_x(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((1.0, 0.0, 0.0), (0.0, c, -s), (0.0, s, c))


def rot_y(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, 0.0, s), (0.0, 1.0, 0.0), (-s, 0.0, c))


def rot_z(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, -s, 0.0), (s, c, 0.0), (0.0, 0.0, 1.0))


def mat_vec(m, v):
    return (dot(m[0], v), dot(m[1], v), dot(m[2], v))


# ---- quaternions (x, y, z, w) ------------------------------------------------------------

QUAT_IDENTITY = (0.0, 0.0, 0.0, 1.0)


def quat_axis(deg, axis):
    n = normalize(axis)
    h = math.radians(deg) / 2
    s = math.sin(h)
    return (n[0] * s, n[1] * s, n[2] * s, math.cos(h))


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def quat_euler(x=0.0, y=0.0, z=0.0):
    """The engine's Euler rotation: about z, then x, then y."""
    return quat_mul(quat_axis(y, (0, 1, 0)), quat_mul(quat_axis(x, (1, 0, 0)),
                                                     quat_axis(z, (0, 0, 1))))
