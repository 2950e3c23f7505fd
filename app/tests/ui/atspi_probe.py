#!/usr/bin/python3
# Reads the app as a screen reader does, through AT-SPI (pyatspi), on the bus that
# DBUS_SESSION_BUS_ADDRESS names. The UI tests run it; it answers in JSON on standard output.
#
#   atspi_probe.py tree PID                 every node of the app's windows: role, name,
#                                           description, states, actions, text, children, and
#                                           of a label or a button where it lies on the screen
#   atspi_probe.py events PID SECONDS       prints "ready", then one JSON line per focus,
#                                           selection, showing, name, description, caret and
#                                           text event of the app, until SECONDS have passed or
#                                           standard input closes
#   atspi_probe.py action PID NAME ACTION   does ACTION of the first showing node named NAME
#   atspi_probe.py settext PID NAME TEXT    sets the text of the first showing editable node
#                                           named NAME
import json
import sys

import pyatspi
from gi.repository import GLib


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def states(node):
    names = []
    for state in node.getState().getStates():
        names.append(pyatspi.stateToString(state))
    return sorted(names)


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return {"text": text.getText(0, -1), "caret": text.caretOffset}


LOCATED = ("label", "push button", "toggle button", "check box", "radio button")


def extents(node):
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        return None
    return {"x": box.x, "y": box.y, "width": box.width, "height": box.height}


def describe(node, depth=0):
    entry = {
        "role": node.getRoleName(),
        "name": node.name or "",
        "description": node.description or "",
        "states": states(node),
        "actions": actions(node),
        "children": [],
    }
    # Only texts and buttons: asking every node would make reading a whole window slow.
    if entry["role"] in LOCATED:
        box = extents(node)
        if box is not None:
            entry["extents"] = box
    text = text_of(node)
    if text is not None:
        entry["text"] = text["text"]
        entry["caret"] = text["caret"]
    if depth < 60:
        for child in node:
            if child is not None:
                entry["children"].append(describe(child, depth + 1))
    return entry


def editable(node):
    try:
        node.queryEditableText()
        return True
    except NotImplementedError:
        return False


def find(node, name, wanted=lambda node: True):
    if node.name == name and node.getState().contains(pyatspi.STATE_SHOWING) and wanted(node):
        return node
    for child in node:
        if child is None:
            continue
        found = find(child, name, wanted)
        if found is not None:
            return found
    return None


def event_entry(event):
    source = event.source
    entry = {"type": event.type, "detail1": event.detail1, "detail2": event.detail2}
    try:
        entry["role"] = source.getRoleName()
        entry["name"] = source.name or ""
        entry["description"] = source.description or ""
        entry["states"] = states(source)
    except Exception:
        pass
    if isinstance(event.any_data, str):
        entry["data"] = event.any_data
    return entry


def listen(pid, seconds):
    def on_event(event):
        try:
            if event.host_application is None or event.host_application.get_process_id() != pid:
                return
        except Exception:
            return
        print(json.dumps(event_entry(event)), flush=True)

    kinds = ["focus:", "object:state-changed:focused", "object:state-changed:selected",
             "object:state-changed:showing", "object:selection-changed",
             "object:property-change:accessible-name",
             "object:property-change:accessible-description", "object:text-caret-moved",
             "object:text-changed", "object:text-selection-changed"]
    pyatspi.Registry.registerEventListener(on_event, *kinds)

    def stop(*_):
        pyatspi.Registry.stop()
        return False

    GLib.timeout_add(int(seconds * 1000), stop)
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_HUP, stop)
    GLib.idle_add(lambda: print("ready", flush=True) and False)
    pyatspi.Registry.start()


def main():
    command, pid = sys.argv[1], int(sys.argv[2])
    app = application(pid)
    if app is None:
        print(json.dumps({"ok": False, "error": "no application with that process id"}))
        return
    if command == "tree":
        print(json.dumps({"ok": True, "tree": describe(app)}))
    elif command == "events":
        listen(pid, float(sys.argv[3]))
    elif command in ("action", "settext"):
        node = find(app, sys.argv[3], editable if command == "settext" else lambda node: True)
        if node is None:
            print(json.dumps({"ok": False, "error": "no showing node of that name"}))
            return
        if command == "action":
            action = node.queryAction()
            names = [action.getName(i) for i in range(action.nActions)]
            if sys.argv[4] not in names:
                print(json.dumps({"ok": False, "error": "no such action", "actions": names}))
                return
            ok = action.doAction(names.index(sys.argv[4]))
        else:
            ok = node.queryEditableText().setTextContents(sys.argv[4])
        print(json.dumps({"ok": bool(ok)}))


main()
