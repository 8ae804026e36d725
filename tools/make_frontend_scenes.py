#!/usr/bin/env python3
"""Writes the front end's scenes: the splash, the main page, the level select page, the settings
page and the line-drawing test scene. Run from the project's root: python3 tools/make_frontend_scenes.py
(the scenes are data under assets/Scenes/; this script only saves typing their 130 buttons)."""
import json
import os
import sys

from whole_file import FileProblem, write_whole_file

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "Scenes")

BG = [0.07, 0.08, 0.13, 1]          # the front end's night blue
ACCENT = [0.17, 0.70, 0.64, 1]      # the valid balls' teal
WARM = [0.95, 0.55, 0.16, 1]        # the exploding balls' orange
WHITE = [1, 1, 1, 1]
INK = [0.12, 0.13, 0.18, 1]


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "position": [0, 0], "size": [0, 0]}
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "position": list(pos), "size": list(size)}


def text(name, value, pos, size, font_size, color=WHITE, anchor=(0.5, 0.5), extra=None):
    o = {"name": name, "rect": rect(pos, size, anchor),
         "components": [{"type": "Text", "text": value, "fontSize": font_size, "color": color}]}
    if extra:
        o["components"] += extra
    return o


def image(name, sprite, pos, size, color=WHITE, anchor=(0.5, 0.5), raycast=True, children=None, extra=None):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    # Pinned to a side or corner, a box is placed by its own matching edge or corner.
    o = {"name": name, "rect": rect(pos, size, anchor, pivot=anchor), "components": [c] + (extra or [])}
    if children:
        o["children"] = children
    return o


# The plates with rounded corners are drawn in nine slices, so their corners stay round on a box of
# any shape: the picture's border (left, top, right, bottom, in its pixels, as make_sprites draws
# them) and how many of its pixels one canvas unit takes.
SLICED = {"Button": {"border": [64, 60, 64, 76], "pixelsPerUnit": 2.4},
          "Panel": {"border": [64, 60, 64, 80], "pixelsPerUnit": 4}}


def plate(name, shape, pos, size, color=WHITE, anchor=(0.5, 0.5), raycast=True, children=None, extra=None):
    o = image(name, "Sprites/UI/" + shape, pos, size, color, anchor, raycast, children, extra)
    o["components"][0].update(SLICED.get(shape, {}))
    return o


def icon_button(name, pos, size, icon, calls, color=WHITE, anchor=(0.5, 0.5), shape="Round", icon_color=INK, extra=None):
    b = plate(name, shape, pos, size, color, anchor,
              children=[image("Icon", "Sprites/UI/" + icon, (0, 0), (size[1] * 0.55, size[1] * 0.55), icon_color, raycast=False)],
              extra=[{"type": "Button", "onClick": [{"ref": r, "call": c} for r, c in calls]}] + (extra or []))
    return b


def text_button(name, pos, size, label, font_size, calls, color=ACCENT, text_color=WHITE):
    """A pill with a word on it; the word is written by a component (it is localized)."""
    return plate(name, "Button", pos, size, color,
                 children=[text("Label", "", (0, size[1] * 0.06), (size[0] - 60, size[1] * 0.8), font_size, text_color)],
                 extra=[{"type": "Button", "onClick": [{"ref": r, "call": c} for r, c in calls]}])


def camera():
    return {"name": "Main Camera", "position": [0, 0, -10],
            "components": [{"type": "Camera", "orthographicSize": 12, "backgroundColor": BG}]}


def sound_service():
    return {"template": "Prefabs/SoundManager"}


def fader(level_to_load):
    return {"name": "Fader", "rect": rect(stretch=True),
            "components": [{"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": False},
                           {"type": "Animator", "animations": "Anims/Fade"},
                           {"type": "LevelChangerMainPage", "animator": {"ref": "Canvas/Fader"}, "levelToLoad": level_to_load}]}


def backdrop():
    return {"name": "Backimg", "scale": [5, 5, 1],
            "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Backdrop", "size": [5.6, 10], "color": [0.2, 0.23, 0.36, 1],
                            "sortingLayer": "Background", "sortingOrder": -333},
                           {"type": "CoverView"}]}


def rings_decoration():
    """A few turning rings of balls behind the title, as the levels look."""
    children = []
    import math
    for r, n, sprite, color in ((2.2, 8, "Sprites/Ball", ACCENT), (3.4, 12, "Sprites/BallWall", [0.42, 0.47, 0.58, 1])):
        for i in range(n):
            a = 2 * math.pi * i / n
            children.append({"name": "Deco (%d)" % len(children), "position": [round(r * math.cos(a), 4), round(r * math.sin(a), 4), 0],
                             "components": [{"type": "SpriteRenderer", "sprite": sprite, "size": [0.8, 0.8], "color": color, "sortingOrder": 2}]})
    children.append({"name": "Launcher", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Launcher", "size": [1.4, 1.4], "color": WHITE, "sortingOrder": 3}]})
    return {"name": "Decoration", "position": [0, 1.9, 0], "components": [{"type": "Animator", "animations": "Anims/Spin"}], "children": children}


# The smallest control, in the pages' 1080-wide pixels: 150 is 50 canvas units, 44.4 CSS pixels
# on a phone 320 CSS pixels wide (the canvas is 360 units across there), a fingertip.
FINGERTIP = 150


def to_reference(o, k=3.0):
    """The pages are laid out for a 1080 by 1920 screen; their canvases count in thirds of that
    (360 by 640), the unit the game's texts and boxes are sized in."""
    if isinstance(o, dict):
        for c in o.get("components", []):
            if c.get("type") == "Canvas":
                c["referenceResolution"] = [360, 640]
                # The whole page stays on screen on tall phones, tablets and landscape windows.
                c["screenMatchMode"] = "expand"
            if c.get("type") == "Text" and "fontSize" in c:
                c["fontSize"] = max(1, round(c["fontSize"] / k))
        if "rect" in o:
            for key in ("position", "size"):
                if key in o["rect"]:
                    o["rect"][key] = [round(v / k, 2) for v in o["rect"][key]]
        for child in o.get("children", []):
            to_reference(child, k)
    return o


def save(name, build_index, objects):
    objects = [to_reference(o) for o in objects]
    text = json.dumps({"name": name, "buildIndex": build_index, "objects": objects}, indent=1, ensure_ascii=False)
    write_whole_file(os.path.join(OUT, name + ".json"), (text + "\n").encode("utf-8"))


def splash():
    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "match": 0.5}],
              "children": [
                  text("Title", "Ring Breaker", (0, 700), (1000, 200), 120, WHITE),
                  text("Loading", "", (0, -700), (800, 100), 52, [1, 1, 1, 0.75],
                       extra=[{"type": "GoSecondsLater", "_change": {"ref": "Canvas/Fader"}, "_text": {"ref": "Canvas/Loading"}}]),
                  fader("AnaSayfa")]}
    save("Splash", 0, [camera(), sound_service(), backdrop(), rings_decoration(), canvas])


def main_page():
    ui = "Canvas/UI"
    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "match": 0.5}],
              "children": [
                  {"name": "UI", "rect": rect(stretch=True),
                   "components": [{"type": "AnaSayfaUi", "_SesAcik": {"ref": "Canvas/SoundOn"}, "_SesKapali": {"ref": "Canvas/SoundOff"},
                                   "_changer": {"ref": "Canvas/Fader"}},
                                  {"type": "SesAcKapat", "SesAcik": {"ref": "Canvas/SoundOn"}, "SesKapali": {"ref": "Canvas/SoundOff"}},
                                  {"type": "Firebasesil"},
                                  # Escape (a phone's back key) on the first page leaves the game.
                                  {"type": "AppQuit"},
                                  {"type": "KeyBinding", "key": "Escape", "onPress": [{"ref": ui, "call": "AppQuit.Quit"}]}]},
                  text("Title", "Ring Breaker", (0, 700), (1000, 200), 116, WHITE),
                  icon_button("Play", (0, -290), (560, 200), "Play", [(ui, "AnaSayfaUi.GoSelection")], ACCENT, shape="Button", icon_color=WHITE),
                  icon_button("SoundOn", (-60, 60), (150, 150), "SoundOn", [(ui, "AnaSayfaUi.SoundOff")], [1, 1, 1, 0.92], anchor=(1, 0)),
                  icon_button("SoundOff", (-60, 60), (150, 150), "SoundOff", [(ui, "AnaSayfaUi.SoundOn")], [1, 1, 1, 0.92], anchor=(1, 0)),
                  icon_button("Privacy", (60, 60), (150, 150), "Privacy", [("Canvas/Privacy", "privacybutton.Click")], [1, 1, 1, 0.92], anchor=(0, 0),
                              extra=[{"type": "privacybutton"}]),
                  rate_panel(),
                  fader("LevelSelect")] + main_page_daily_and_settings()}
    save("AnaSayfa", 131, [camera(), sound_service(), backdrop(), rings_decoration(), canvas])


def rate_panel():
    """The question, five stars and the button that opens the store page on the left; the close
    button, larger than a fingertip (more than 9 mm on a phone), on the right. The stars and the
    button are a fingertip high. The panel fits between the play button and the corner buttons on
    a 9:16 screen."""
    panel = "Canvas/RatePanel"
    rate = [(panel, "RateController.RateUs")]
    return plate("RatePanel", "Panel", (0, -565), (940, 300), [1, 1, 1, 0.96], raycast=True, children=[
        text("Question", "", (-90, 70), (680, 90), 50, INK),
        # Tapping the stars rates too: five stars ask to be tapped.
        image("Stars", None, (-240, -58), (380, FINGERTIP), [0, 0, 0, 0], children=[
            image("Star (%d)" % i, "Sprites/UI/Star", (-144 + 72 * i, 0), (66, 66), WARM, raycast=False) for i in range(5)],
            extra=[{"type": "Button", "onClick": [{"ref": r, "call": c} for r, c in rate]}]),
        text_button("Rate", (110, -58), (280, FINGERTIP), "", 44, rate),
        icon_button("Close", (350, 0), (170, 170), "Close", [(panel, "RateController.Cancal")], [0.86, 0.87, 0.91, 1])],
        extra=[{"type": "RateController"},
               {"type": "RatePanelTexts", "_Question": {"ref": panel + "/Question"}, "_Rate": {"ref": panel + "/Rate/Label"}}])


def main_page_daily_and_settings():
    """The main page's way to the level of the day (with the streak under its label and a tick
    once today's is won) and to the settings page."""
    today = image("Today", "Sprites/UI/Button", (0, 60), (440, 150), WARM, anchor=(0.5, 0),
                  children=[text("Label", "", (0, 30), (400, 64), 52, WHITE, extra=[{"type": "LocalizedText", "Entry": "Today"}]),
                            text("Streak", "", (0, -24), (420, 40), 27, [1, 1, 1, 0.85]),
                            image("Done", "Sprites/UI/Round", (-18, 18), (62, 62), ACCENT, anchor=(1, 1), raycast=False,
                                  children=[image("Icon", "Sprites/UI/Check", (0, 0), (36, 36), WHITE, raycast=False)])],
                  extra=[{"type": "Button", "onClick": [{"ref": "Canvas/Today", "call": "TodayButton.Open"}]},
                         {"type": "TodayButton", "_Streak": {"ref": "Canvas/Today/Streak"}, "_Done": {"ref": "Canvas/Today/Done"}}])
    today["children"][2]["active"] = False
    # A fingertip in the corner, above the title's box (which starts 160 below the top of a 9:16 page).
    settings = icon_button("Settings", (-30, -6), (FINGERTIP, FINGERTIP), "Gear", [("Canvas/Settings", "RestartLevel.Restart")],
                           [1, 1, 1, 0.92], anchor=(1, 1), extra=[{"type": "RestartLevel", "LevelName": "Settings"}])
    return [today, settings]


def level_marks():
    """The marks a level button may show (the page's LevelMarks chooses): the ring around the next
    level to play, a lock on a locked one, a tick on a won one."""
    k = BUTTON / 150  # the marks were drawn for a button of 150
    nxt = image("Next", "Sprites/Ring", (0, 0), (NEXT_RING, NEXT_RING), ACCENT, raycast=False,
                extra=[{"type": "Animator", "animations": "Anims/Pulse"}])
    lock = image("Lock", "Sprites/UI/Lock", (46 * k, -46 * k), (58 * k, 58 * k), [1, 1, 1, 0.6], raycast=False)
    done = image("Done", "Sprites/UI/Round", (50 * k, 50 * k), (62 * k, 62 * k), ACCENT, raycast=False,
                 children=[image("Icon", "Sprites/UI/Check", (0, 0), (36 * k, 36 * k), WHITE, raycast=False)])
    # A won level's stars under its number, and the mark of a best win that can be watched.
    stars = image("Stars", None, (0, -62 * k), (120 * k, 36 * k), [0, 0, 0, 0], raycast=False,
                  children=[image("Star (%d)" % i, "Sprites/UI/Star", ((-38 + 38 * i) * k, 0), (34 * k, 34 * k), WHITE, raycast=False)
                            for i in range(3)])
    watch = image("Watch", "Sprites/UI/Round", (-50 * k, 50 * k), (62 * k, 62 * k), WARM, raycast=False,
                  children=[image("Icon", "Sprites/UI/Play", (0, 0), (32 * k, 32 * k), WHITE, raycast=False)])
    for mark in (nxt, lock, done, stars, watch):
        mark["active"] = False
    return [nxt, lock, done, stars, watch]


# The level list's padding above its first header and below its last row, and the room between its
# parts, in the pages' 1080-wide pixels.
LIST_PADDING_TOP = 150
LIST_PADDING_BOTTOM = 240
LIST_SPACING = 16

# A set's 26 buttons in rows of 3, 4, 4, 4, 4, 4 and 3, each row centred: a rounded block that
# reads as one piece, with no button left alone on a row of its own. Four to a row leave each
# button more than a fingertip with room between them where the sets are drawn at 0.85 (tall
# screens, CanvasLevelScaler): 186 * 0.85 is 158, 46.8 CSS pixels on a phone 320 wide.
SET_ROWS = [3, 4, 4, 4, 4, 4, 3]
CELL = 234       # from one button's middle to the next one's
BUTTON = 186
NEXT_RING = 264  # the ring round the next level to play (level_marks)
# Room above the first row and below the last for that ring, inside the set.
RING_ROOM = (NEXT_RING - BUTTON) // 2 + 2


def set_buttons(first):
    buttons = []
    k = 0
    for row, count in enumerate(SET_ROWS):
        for col in range(count):
            x = (col - (count - 1) / 2) * CELL
            buttons.append({"name": "Level (%d)" % (first + k),
                            "rect": rect((x, -RING_ROOM - row * CELL), (BUTTON, BUTTON), anchor=(0.5, 1), pivot=(0.5, 1)),
                            "components": [{"type": "Image", "sprite": "Sprites/UI/Round", "color": [1, 1, 1, 0.16]},
                                           {"type": "Button"},
                                           {"type": "LevelButtonsManager", "LevelSerisi": first},
                                           {"type": "Animator", "animations": "Anims/Shake"}],
                            "children": [text("Text", str(first + k), (0, 0), (BUTTON, BUTTON), 69, WHITE)] + level_marks()})
            k += 1
    assert k == 26
    return buttons


def level_select():
    content_children = []
    set_height = (len(SET_ROWS) - 1) * CELL + BUTTON + 2 * RING_ROOM
    # Each set is as tall as its rows; the list stacks its twenty children (the scroll position
    # counts them) from the top, each taking the height it is drawn at, so a set drawn smaller on a
    # tall screen leaves no gap under it.
    for s in range(5):
        first = 1 + 26 * s
        header = text("Header (%d)" % s, "%d - %d" % (first, first + 25), (0, 0), (900, 80), 46, [1, 1, 1, 0.55])
        divider = image("Divider (%d)" % s, None, (0, 0), (860, 4), [1, 1, 1, 0.12], raycast=False)
        level_set = {"name": "LevelSet%d" % (s + 1), "rect": rect((0, 0), (900, set_height), anchor=(0.5, 1), pivot=(0.5, 1)),
                     "children": set_buttons(first)}
        # A breath before the next set's header.
        spacer = {"name": "Spacer (%d)" % s, "rect": rect((0, 0), (900, 24), anchor=(0.5, 1), pivot=(0.5, 1))}
        for child in (header, divider):
            child["rect"].update({"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1]})
        content_children += [header, divider, level_set, spacer]
    # The list opens at (130 - last level won) / 130 of its way from the top, which moves the next
    # level to play from the top of the view (before any win) to its bottom (after the last): the
    # padding keeps it, its ring and the first set's header whole at both ends.
    content = {"name": "Levels", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "position": [0, 0], "size": [0, 0]},
               "components": [{"type": "VerticalStack", "paddingTop": LIST_PADDING_TOP / 3, "paddingBottom": LIST_PADDING_BOTTOM / 3,
                               "spacing": LIST_SPACING / 3}],
               "children": content_children}
    viewport = {"name": "Viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "position": [0, 0], "size": [0, 0]},
                "components": [{"type": "Image", "color": [1, 1, 1, 0.02]}, {"type": "Mask"},
                               {"type": "ViewportScript", "_Levels": {"ref": "Canvas/Scroll View/Viewport/Levels"}}],
                "children": [content]}
    scroll = {"name": "Scroll View", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "position": [0, -125], "size": [-60, -390]},
              "components": [{"type": "ScrollView", "content": {"ref": "Canvas/Scroll View/Viewport/Levels"},
                              "viewport": {"ref": "Canvas/Scroll View/Viewport"}, "vertical": True}],
              "children": [viewport]}
    set_refs = {"levelset%d" % (i + 1): {"ref": "Canvas/Scroll View/Viewport/Levels/LevelSet%d" % (i + 1)} for i in range(5)}
    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "match": 0.5},
                                              dict({"type": "CanvasLevelScaler"}, **set_refs),
                                              {"type": "Level1_20Select"},
                                              {"type": "LevelMarks", "nextColor": ACCENT},
                                              # Escape (a phone's back key) is the back button.
                                              {"type": "KeyBinding", "key": "Escape", "onPress": [{"ref": "Canvas/Back", "call": "Button.Click"}]}],
              "children": [
                  # The title leaves the back button its corner; the progress sits under the title.
                  text("Title", "", (0, -110), (600, 140), 84, WHITE, anchor=(0.5, 1), extra=[{"type": "ChangeSelectionText"}]),
                  text("Progress", "", (0, -240), (600, 80), 48, [1, 1, 1, 0.7], anchor=(0.5, 1), extra=[{"type": "NerdeKaldim"}]),
                  icon_button("Back", (80, -100), (FINGERTIP, FINGERTIP), "Back", [], [1, 1, 1, 0.92], anchor=(0, 1), extra=[{"type": "GoLevelButton", "LevelName": ""}]),
                  # The stars won of all, and the switch that makes a won level's tap play its best win.
                  image("StarTotal", None, (-20, -246), (220, 66), [0, 0, 0, 0], raycast=False, anchor=(1, 1),
                        children=[image("Star", "Sprites/UI/Star", (-80, 0), (44, 44), WARM, raycast=False),
                                  text("Count", "", (25, 0), (150, 56), 38, [1, 1, 1, 0.8])],
                        extra=[{"type": "StarTotal", "_count": {"ref": "Canvas/StarTotal/Count"}}]),
                  icon_button("Watch", (-80, -100), (FINGERTIP, FINGERTIP), "Watch", [("Canvas/Watch", "WatchBestSwitch.Toggle")], [1, 1, 1, 0.92], anchor=(1, 1),
                              extra=[{"type": "WatchBestSwitch", "_plate": {"ref": "Canvas/Watch"}, "_hint": {"ref": "Canvas/Progress"},
                                      "_title": {"ref": "Canvas/Title"},
                                      "onColor": WARM}]),
                  scroll]}
    save("LevelSelect", 132, [camera(), sound_service(), backdrop(), canvas])


def setting_switch(name, key, on_when, y, label_entry, note=None):
    """A row of the settings page: its label, and a switch that shows "<name>On" or "<name>Off"
    as the stored value reads and flips it when tapped."""
    path = "Canvas/Page/%sRow/%s" % (name, name)
    knob = lambda x: image("Knob", "Sprites/UI/Round", (x, 0), (84, 84), WHITE, raycast=False)
    on = image(name + "On", "Sprites/UI/Button", (0, 0), (200, 96), ACCENT, raycast=False, children=[knob(50)])
    off = image(name + "Off", "Sprites/UI/Button", (0, 0), (200, 96), [0.42, 0.45, 0.55, 1], raycast=False, children=[knob(-50)])
    switch = image(name, None, (300, 0), (240, FINGERTIP), [0, 0, 0, 0], children=[on, off],
                   extra=[{"type": "Button", "onClick": [{"ref": path, "call": "SettingSwitch.Toggle"}]},
                          {"type": "SettingSwitch", "Key": key, "OnWhen": on_when,
                           "_On": {"ref": path + "/" + name + "On"}, "_Off": {"ref": path + "/" + name + "Off"}}])
    # The label keeps the row's middle; a note (shown on some devices only) goes under it.
    children = [text("Label", "", (-90, 0), (540, 50 if note else 70), 46, WHITE, extra=[{"type": "LocalizedText", "Entry": label_entry}]),
                switch]
    children[0]["components"][0]["alignment"] = "left"
    if note:
        n = text("Note", "", (-90, -46), (540, 30), 28, [1, 1, 1, 0.6], extra=[{"type": "LocalizedText", "Entry": note}, {"type": note_component(note)}])
        n["components"][0]["alignment"] = "left"
        children.append(n)
    return image(name + "Row", "Sprites/UI/Panel", (0, y), (900, 150), [1, 1, 1, 0.08], anchor=(0.5, 1), raycast=False, children=children)


def note_component(note):
    return {"SettingNoHaptics": "VibrationNote"}[note]


def language_choice(name, value, x, entry):
    """A language button, lit while its language is the one chosen."""
    path = "Canvas/Page/Languages/" + name
    label = text("Label", "", (0, 0), (260, 80), 40, WHITE, extra=[{"type": "LocalizedText", "Entry": entry}])
    return image(name, "Sprites/UI/Button", (x, 0), (280, FINGERTIP), [1, 1, 1, 0.14], children=[label],
                 extra=[{"type": "Button", "onClick": [{"ref": path, "call": "LanguageChoice.Choose"}]},
                        {"type": "LanguageChoice", "Value": value, "selectedColor": ACCENT, "idleColor": [1, 1, 1, 0.14]}])


# The code's letters, in the order of their values (progress/progress_code.h).
CODE_LETTERS = "0123456789ABCDEFGHJKMNPQRSTVWXYZ"


def code_key(name, label, x, y, width, call, letter=None, entry=None):
    """A key of the progress code's keypad: a letter, or a word (localized) that does `call`."""
    path = "Canvas/CodePad/Keys/" + name
    word = text("Label", label, (0, 4), (width - 20, 110), 56 if letter else 40, WHITE,
                extra=[{"type": "LocalizedText", "Entry": entry}] if entry else None)
    extra = [{"type": "Button", "onClick": [{"ref": path if letter else "Canvas/CodePad", "call": call}]}]
    if letter:
        extra.append({"type": "CodeKey", "Letter": letter})
    b = plate(name, "Button", (x, y), (width, FINGERTIP), [1, 1, 1, 0.14], anchor=(0.5, 1), children=[word], extra=extra)
    b["rect"]["pivot"] = [0.5, 0.5]
    return b


def code_pad():
    """The keypad that takes another device's progress code: shown instead of the page."""
    pitch_x, pitch_y, top = FINGERTIP + 24, FINGERTIP + 20, -735
    xs = [(i - 2.5) * pitch_x for i in range(6)]
    keys = []
    for i, letter in enumerate(CODE_LETTERS[:30]):
        keys.append(code_key("Key" + letter, letter, xs[i % 6], top - (i // 6) * pitch_y, FINGERTIP, "CodeKey.Press", letter=letter))
    last = top - 5 * pitch_y
    keys.append(code_key("KeyY", "Y", xs[0], last, FINGERTIP, "CodeKey.Press", letter="Y"))
    keys.append(code_key("KeyZ", "Z", xs[1], last, FINGERTIP, "CodeKey.Press", letter="Z"))
    erase = code_key("Erase", "", (xs[2] + xs[3]) / 2, last, FINGERTIP + pitch_x, "CodePad.Erase")
    erase["children"] = [image("Icon", "Sprites/UI/Back", (0, 0), (82, 82), WHITE, raycast=False)]
    keys.append(erase)
    keys.append(code_key("Clear", "", (xs[4] + xs[5]) / 2, last, FINGERTIP + pitch_x, "CodePad.Clear", entry="CodeClear"))
    pad = "Canvas/CodePad"
    entry_box = plate("EntryBox", "Panel", (0, -230), (900, 300), [1, 1, 1, 0.08], anchor=(0.5, 1), raycast=False,
                      children=[text("Entry", "", (0, 0), (860, 270), 44, WHITE),
                                text("Hint", "", (0, 0), (860, 80), 38, [1, 1, 1, 0.5],
                                     extra=[{"type": "LocalizedText", "Entry": "CodeHint"}])])
    add = text_button("Add", (0, -1780), (600, FINGERTIP), "", 46, [(pad, "CodePad.Add")])
    add["rect"]["anchorMin"] = add["rect"]["anchorMax"] = [0.5, 1]
    add["children"][0]["components"].append({"type": "LocalizedText", "Entry": "CodeAdd"})
    return {"name": "CodePad", "active": False, "rect": rect(stretch=True),
            "components": [{"type": "CodePad", "_entry": {"ref": pad + "/EntryBox/Entry"}, "_message": {"ref": pad + "/Message"},
                            "_hint": {"ref": pad + "/EntryBox/Hint"}, "_page": {"ref": "Canvas/Page"},
                            "_view": {"ref": "Canvas/Page/Code"}},
                           # Escape (a phone's back key) closes the keypad, back to the page.
                           {"type": "KeyBinding", "key": "Escape", "onPress": [{"ref": pad, "call": "CodePad.Close"}]}],
            "children": [text("Title", "", (0, -110), (600, 120), 60, WHITE, anchor=(0.5, 1), extra=[{"type": "LocalizedText", "Entry": "CodeEnter"}]),
                         icon_button("Close", (80, -35), (FINGERTIP, FINGERTIP), "Back", [(pad, "CodePad.Close")], [1, 1, 1, 0.92], anchor=(0, 1)),
                         entry_box,
                         text("Message", "", (0, -590), (900, 70), 40, WHITE, anchor=(0.5, 1)),
                         {"name": "Keys", "rect": rect(stretch=True), "children": keys},
                         add]}


def settings_page():
    rows = [setting_switch("Music", "Music", 0, -250, "SettingMusic"),
            setting_switch("Effects", "Eff", 0, -415, "SettingEffects"),
            setting_switch("Haptics", "HapticsOff", 0, -580, "SettingHaptics", note="SettingNoHaptics"),
            setting_switch("ReducedMotion", "ReducedMotion", 1, -745, "SettingReducedMotion"),
            setting_switch("AimLine", "AimLineOff", 0, -910, "SettingAimLine")]
    language_title = text("LanguageTitle", "", (0, -1120), (900, 70), 46, WHITE, anchor=(0.5, 1),
                          extra=[{"type": "LocalizedText", "Entry": "SettingLanguage"}])
    languages = {"name": "Languages", "rect": rect((0, -1170), (900, FINGERTIP), anchor=(0.5, 1), pivot=(0.5, 1)),
                 "children": [language_choice("LangDevice", 0, -305, "LanguageDevice"),
                              language_choice("LangEnglish", 1, 0, "LanguageEnglish"),
                              language_choice("LangTurkish", 2, 305, "LanguageTurkish")]}
    # The progress code: this device's, and the keypad for another's.
    code_title = text("CodeTitle", "", (0, -1385), (900, 70), 46, WHITE, anchor=(0.5, 1),
                      extra=[{"type": "LocalizedText", "Entry": "SettingProgressCode"}])
    code = text("Code", "", (0, -1530), (900, 200), 44, [1, 1, 1, 0.85], anchor=(0.5, 1), extra=[{"type": "ProgressCodeView"}])
    enter = text_button("EnterCode", (0, -1760), (520, FINGERTIP), "", 44, [("Canvas/CodePad", "CodePad.Open")], color=[1, 1, 1, 0.14])
    enter["rect"]["anchorMin"] = enter["rect"]["anchorMax"] = [0.5, 1]
    enter["children"][0]["components"].append({"type": "LocalizedText", "Entry": "CodeEnter"})
    page = {"name": "Page", "rect": rect(stretch=True),
            # Escape (a phone's back key) is the back button.
            "components": [{"type": "KeyBinding", "key": "Escape", "onPress": [{"ref": "Canvas/Page/Back", "call": "Button.Click"}]}],
            "children": [
                text("Title", "", (0, -110), (600, 140), 84, WHITE, anchor=(0.5, 1), extra=[{"type": "LocalizedText", "Entry": "SettingsTitle"}]),
                icon_button("Back", (80, -35), (FINGERTIP, FINGERTIP), "Back", [("Canvas/Page/Back", "RestartLevel.Restart")], [1, 1, 1, 0.92], anchor=(0, 1),
                            extra=[{"type": "RestartLevel", "LevelName": "AnaSayfa"}])] + rows + [language_title, languages, code_title, code, enter]}
    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "match": 0.5}],
              "children": [page, code_pad()]}
    save("Settings", 134, [camera(), sound_service(), backdrop(), canvas])


def line_test():
    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "match": 0.5}],
              "children": [{"name": "Polyline", "rect": rect((0, 700), (600, 12)),
                            "components": [{"type": "UILineRenderer", "color": [0.2, 0.2, 0.25, 1], "LineThikness": 4,
                                            "UseMargins": False, "Margin": [0, 0], "Points": [[0, 0], [100, 0]]}]}]}
    drawer = {"name": "Drawer", "components": [{"type": "Testline"}]}
    cam = camera()
    cam["components"][0]["backgroundColor"] = [0.95, 0.95, 0.93, 1]
    save("LineTest", 133, [cam, sound_service(), drawer, canvas])


if __name__ == "__main__":
    try:
        splash()
        main_page()
        level_select()
        settings_page()
        line_test()
    except FileProblem as problem:
        print(f"make_frontend_scenes: {problem}", file=sys.stderr)
        sys.exit(2)
