"""Reads a PPM screenshot of a window for the end-to-end tests.

screen.py FILE pixel X Y            prints the pixel as RRGGBB
screen.py FILE count RRGGBB L T R B  prints how many pixels of that colour lie in the box
screen.py FILE find RRGGBB [L T R B] prints the centre of the box around the pixels of that colour
screen.py FILE box RRGGBB [L T R B]  prints that box as L T R B, right and bottom outside it
screen.py FILE column X TOP BOTTOM   prints the pixels of column X, rows TOP to BOTTOM - 1, one a line
screen.py FILE blocks RRGGBB L T R B prints "INKED UNIFORM": of the 2 x 2 blocks of the box (from its
                                     top left) that hold a pixel other than that colour, how many,
                                     and how many of those are one colour throughout
"""
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b"P6", "not a binary PPM"
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:]


def main():
    path, command, *args = sys.argv[1:]
    width, height, pixels = read_ppm(path)

    def at(x, y):
        i = (y * width + x) * 3
        return pixels[i:i + 3].hex().upper()

    if command == "pixel":
        print(at(int(args[0]), int(args[1])))
    elif command == "count":
        colour = args[0].upper()
        left, top, right, bottom = map(int, args[1:5])
        print(sum(1 for y in range(top, bottom) for x in range(left, right) if at(x, y) == colour))
    elif command in ("find", "box"):
        colour = args[0].upper()
        left, top, right, bottom = map(int, args[1:5]) if len(args) == 5 else (0, 0, width, height)
        hits = [(x, y) for y in range(top, bottom) for x in range(left, right) if at(x, y) == colour]
        if not hits:
            sys.exit(1)
        xs = [x for x, _ in hits]
        ys = [y for _, y in hits]
        if command == "box":
            print(min(xs), min(ys), max(xs) + 1, max(ys) + 1)
        else:
            print((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)
    elif command == "column":
        x, top, bottom = map(int, args[0:3])
        for y in range(top, bottom):
            print(at(x, y))
    elif command == "blocks":
        paper = args[0].upper()
        left, top, right, bottom = map(int, args[1:5])
        inked = uniform = 0
        for y in range(top, bottom - 1, 2):
            for x in range(left, right - 1, 2):
                block = {at(x, y), at(x + 1, y), at(x, y + 1), at(x + 1, y + 1)}
                if block != {paper}:
                    inked += 1
                    uniform += len(block) == 1
        print(inked, uniform)
    else:
        sys.exit("unknown command " + command)


main()
