#!/usr/bin/env python3
"""Reads and drives Tavelin through the accessibility bus, as a screen reader
or a voice-control tool does. Exits 1 when what it looks for is not there, so
a scenario can poll it.

  atspi_reader.py windows             the application's windows: role, name, showing
  atspi_reader.py showing NAME        the windows holding a showing element named NAME
  atspi_reader.py set-text NAME TEXT  replaces the text of the showing field NAME
  atspi_reader.py press NAME          presses the showing button NAME by its action
  atspi_reader.py focused             the names of the showing elements with the focus
  atspi_reader.py listen EVENT...     prints "listening", then each such event as
                                      "type, role, name" (tab-separated) until stopped
"""
import sys

import pyatspi


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and (app.name or "").lower() == "tavelin":
            return app
    return None


def walk(node, depth=0):
    yield node
    if depth > 40:
        return
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child, depth + 1)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def named(app, name):
    """Every showing element called `name`, with the window it is in."""
    for window in [app.getChildAtIndex(i) for i in range(app.childCount)]:
        if window is None:
            continue
        for node in walk(window):
            if node.name == name and showing(node):
                yield window, node


def listen(kinds):
    def heard(event):
        source = event.source
        role = source.getRoleName() if source is not None else ""
        name = source.name if source is not None else ""
        print(f"{event.type}\t{role}\t{name}", flush=True)

    for kind in kinds:
        pyatspi.Registry.registerEventListener(heard, kind)
    print("listening", flush=True)
    pyatspi.Registry.start()
    return 0


def main(argv):
    if len(argv) > 2 and argv[1] == "listen":
        return listen(argv[2:])
    app = application()
    if app is None:
        return 1
    command = argv[1]
    if command == "windows":
        for index in range(app.childCount):
            window = app.getChildAtIndex(index)
            print(f"{window.getRoleName()}\t{window.name}\t{'showing' if showing(window) else 'hidden'}")
        return 0
    if command == "showing":
        found = [window.name for window, _ in named(app, argv[2])]
        print("\n".join(found))
        return 0 if found else 1
    if command == "focused":
        found = [node.name for window in [app.getChildAtIndex(i) for i in range(app.childCount)] if window
                 for node in walk(window) if showing(node) and node.getState().contains(pyatspi.STATE_FOCUSED)]
        print("\n".join(found))
        return 0 if found else 1
    if command == "set-text":
        for _, node in named(app, argv[2]):
            try:
                node.queryEditableText().setTextContents(argv[3])
                return 0
            except NotImplementedError:
                continue
        return 1
    if command == "press":
        for _, node in named(app, argv[2]):
            if node.getRole() != pyatspi.ROLE_PUSH_BUTTON:
                continue
            action = node.queryAction()
            for index in range(action.nActions):
                if action.getName(index) in ("Press", "press", "click"):
                    return 0 if action.doAction(index) else 1
            return 0 if action.doAction(0) else 1
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
