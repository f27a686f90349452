#!/usr/bin/python3
"""The program as a screen reader meets it, through AT-SPI (at-spi2-core and
python3-pyatspi): what it reads of a window, what it hears, what it can do.

    atspi.py tree <window>                  one line per object of the window:
                                            role|name|description|relations|actions
    atspi.py listen <seconds> <log>         writes to <log> what the program says
                                            meanwhile: "name <role>|<name>" for a
                                            changed name, "shown <role>|<name>" for
                                            an object that appears
    atspi.py act <window> <role> <name> <action>   does the object's action

Waits up to 20 s for the program and its window to show on the bus.
"""
import sys
import time

import pyatspi

APP = "Talvern Software Download"


def application():
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == APP:
                return app
        time.sleep(0.2)
    sys.exit("no %r on the accessibility bus" % APP)


def window(title):
    for _ in range(100):
        for w in application():
            if w is not None and w.name == title and \
                    w.getState().contains(pyatspi.STATE_SHOWING):
                return w
        time.sleep(0.2)
    sys.exit("no window %r" % title)


def describe(obj):
    relations = []
    for relation in obj.getRelationSet():
        kind = relation.getRelationType().value_nick
        for i in range(relation.getNTargets()):
            relations.append("%s:%s" % (kind, relation.getTarget(i).name))
    actions = []
    try:
        action = obj.queryAction()
        actions = ["%s:%s" % (action.getName(i), action.getKeyBinding(i))
                   for i in range(action.nActions)]
    except NotImplementedError:
        pass
    showing = obj.getState().contains(pyatspi.STATE_SHOWING)
    return "|".join([obj.getRoleName(), obj.name, obj.description,
                     ",".join(relations), ",".join(actions),
                     "showing" if showing else "hidden"])


def tree(obj, out):
    out.append(describe(obj))
    for child in obj:
        if child is not None:
            tree(child, out)
    return out


def listen(seconds, log):
    app = application()
    with open(log, "w", buffering=1) as out:
        def heard(event):
            try:
                if event.host_application != app and event.source.getApplication() != app:
                    return
                if event.type.startswith("object:property-change:accessible-name"):
                    out.write("name %s|%s\n" % (event.source.getRoleName(), event.source.name))
                elif event.type.startswith("object:state-changed:showing") and event.detail1:
                    out.write("shown %s|%s\n" % (event.source.getRoleName(), event.source.name))
            except Exception:  # an object gone meanwhile
                pass
        pyatspi.Registry.registerEventListener(
            heard, "object:property-change:accessible-name", "object:state-changed:showing")
        from gi.repository import GLib
        GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop())
        out.write("listening\n")
        pyatspi.Registry.start()


def act(title, role, name, action):
    for obj in pyatspi.utils.findAllDescendants(
            window(title), lambda o: o.getRoleName() == role and o.name == name):
        actions = obj.queryAction()
        for i in range(actions.nActions):
            if actions.getName(i) == action:
                actions.doAction(i)
                return
    sys.exit("no %s %r with the action %s" % (role, name, action))


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "tree":
        print("\n".join(tree(window(sys.argv[2]), [])))
    elif command == "listen":
        listen(float(sys.argv[2]), sys.argv[3])
    elif command == "act":
        act(*sys.argv[2:6])
    else:
        sys.exit(__doc__)
