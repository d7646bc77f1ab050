"""Reads the running program through AT-SPI as a screen reader does; see atspi.sh."""
import os
import subprocess
import sys
import time

import pyatspi

program = sys.argv[1]
failures = 0


def check(description, ok):
    global failures
    print(("ok   " if ok else "FAIL ") + description)
    failures += 0 if ok else 1


def wait_for(find, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    return None


def walk(obj):
    yield obj
    for child in obj:
        if child is not None:
            yield from walk(child)


# Roles are compared by their number: their names change between releases of AT-SPI ("push
# button" in 2.46, "button" in 2.56).
def named(root, name, role=None):
    for obj in walk(root):
        if obj.name == name and (role is None or obj.getRole() == role):
            return obj
    return None


def dump(obj, depth=0):
    states = obj.getState()
    marks = [s for s, state in (("focused", pyatspi.STATE_FOCUSED),) if states.contains(state)]
    if not states.contains(pyatspi.STATE_SHOWING):
        marks.append("not showing")
    print("    " * depth + f"{obj.getRoleName()} «{obj.name}»"
          + (f" [{', '.join(marks)}]" if marks else "")
          + (f" — {obj.description}" if obj.description else ""))
    for child in obj:
        if child is not None:
            dump(child, depth + 1)


def lines(obj):
    """The text as a screen reader reads it line by line."""
    text = obj.queryText()
    out, offset = [], 0
    while offset < text.characterCount:
        line, start, end = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
        out.append(line.rstrip("\n"))
        offset = max(end, offset + 1)
    return out


def click(obj):
    x, y, w, h = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"],
                   check=True)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "50", *names], check=True)


def focused(root):
    for obj in walk(root):
        if obj.getState().contains(pyatspi.STATE_FOCUSED):
            return obj
    return None


env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LANG="C.UTF-8", LC_ALL="")
process = subprocess.Popen([program], env=env)
try:
    def the_window():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "xelt2009" and app.childCount:
                return app[0]
        return None

    window = wait_for(the_window)
    check("the program's window is on the bus", window is not None)
    if window is None:
        sys.exit(1)
    # The controls stand side by side on one surface, the first topic button among them.
    surface = wait_for(lambda: (lambda b: b.parent if b else None)(
        named(window, "Размещения", pyatspi.ROLE_PUSH_BUTTON)))

    print("\n--- at start")
    dump(window)
    roles = {c.name: c.getRole() for c in surface}
    check("the window is a frame with its title",
          window.getRole() == pyatspi.ROLE_FRAME and window.name.startswith("xelt2009 ("))
    check("the heading is a label", roles.get("Размещения. Сочетания.") == pyatspi.ROLE_LABEL)
    check("banner and advertisement are images",
          roles.get("Небо с летящим самолётом") == pyatspi.ROLE_IMAGE
          and roles.get("Реклама сайта www.xelt.example.org") == pyatspi.ROLE_IMAGE)
    check("four topic buttons",
          [n for n, r in roles.items() if r == pyatspi.ROLE_PUSH_BUTTON]
          == ["Размещения", "Размещения с повторениями", "Сочетания", "Сочетания с повторениями"])
    check("no control is a filler", pyatspi.ROLE_FILLER not in roles.values())
    check("the hidden formula panel is not in the tree", "ка равно" not in roles)

    article = named(window, "Статья Волнолёт", pyatspi.ROLE_TEXT)
    check("the article is read with its broken words whole and without its padding",
          article is not None and lines(article)[0] == "Волнолёт."
          and "переключается" in article.queryText().getText(0, -1))
    if article is not None:
        print("[the article, line by line]")
        for line in lines(article):
            print("  " + line)

    click(named(surface, "Сочетания", pyatspi.ROLE_PUSH_BUTTON))
    page = wait_for(lambda: named(window, "Страница Сочетания"))
    check("a click on «Сочетания» names the display after the page", page is not None)
    time.sleep(1)
    print("\n--- after a click on «Сочетания»")
    dump(window)
    if page is not None:
        text = page.queryText().getText(0, -1)
        check("the display reads as text", page.getRole() == pyatspi.ROLE_TEXT)
        check("its text holds the definition",
              "Любое подмножество из эр элементов, содержащего ка элементов, называется сочетанием "
              "це из ка по эр из ка элементов по эр." in text)
        check("it reads line by line", lines(page)[:2] == ["Сочетания.", text.split("\n")[1]])
        check("the banner has left the tree", named(window, "Небо с летящим самолётом") is None)

        # The keyboard alone: from the clicked button on to the page, then the calculator.
        keys("Tab", "Tab")
        check("Tab after the topics reaches the page", focused(window) == page)
        keys("Down")
        caret = page.queryText().caretOffset
        check("Down moves the reading to the second line",
              caret == len(text.split("\n")[0]) + 1)
        keys("Tab", "ctrl+a", "9", "0", "Tab", "ctrl+a", "5")
        result = named(surface, "Результат", pyatspi.ROLE_TEXT)
        # The field shows " 4.39492680000000E+0007" and reads as the number it is.
        count = wait_for(lambda: (lambda t: t if t == "43949268" else None)(
            result.queryText().getText(0, -1)), 5)
        check("k = 90, r = 5 gives the count, read as its number", count is not None)
        typed = focused(window)
        check("the field being typed tells the count in words",
              typed is not None and typed.name.startswith("эр,")
              and typed.description == "Результат равен 43949268")
        formula = next((o for o in surface if o.name.startswith("Формула ")), None)
        check("the formula panel reads as one formula, the count left to the field it shows in",
              formula is not None and formula.name == "Формула ка факториал, делённое на эр "
              "факториал, умноженное на ка минус эр факториал")
        # The pointer over the drawn fraction, left of the equals sign, finds the formula.
        if formula is not None:
            box = formula.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            under = surface.queryComponent().getAccessibleAtPoint(
                box.x + 10, box.y + box.height // 2, pyatspi.DESKTOP_COORDS)
            check("the pointer over the drawn formula finds it, its box over the drawing",
                  under is not None and under.name == formula.name and box.width > 40)
        check("the caption under the result is in the tree",
              named(surface, "результат", pyatspi.ROLE_LABEL) is not None)

        # A count too large for the arithmetic brings the error box, which is read as an alert.
        keys("shift+Tab", "ctrl+a", "1", "0", "2", "1", "Tab", "ctrl+a", "5", "1", "0")
        alert = wait_for(lambda: next((o for app in pyatspi.Registry.getDesktop(0)
                                       if app is not None and app.name == "xelt2009"
                                       for o in app if o.getRole() == pyatspi.ROLE_ALERT), None), 5)
        check("the overflow box is an alert", alert is not None)
        if alert is not None:
            print("\n--- the overflow box")
            dump(alert)
            check("the alert says the error",
                  named(alert, "Floating point overflow.", pyatspi.ROLE_LABEL) is not None)
            keys("Return")
            time.sleep(0.3)
            keys("ctrl+a", "5")  # back to a count every topic can take

    print("\n--- the pages as a screen reader reads them")
    for topic in ["Размещения", "Размещения с повторениями", "Сочетания",
                  "Сочетания с повторениями"]:
        click(named(surface, topic, pyatspi.ROLE_PUSH_BUTTON))
        shown = wait_for(lambda: named(window, f"Страница {topic}"), 5)
        check(f"«{topic}» shows its page", shown is not None)
        if shown is not None:
            print(f"[{shown.getRoleName()} «{shown.name}»]")
            for line in lines(shown):
                print("  " + line)
finally:
    process.terminate()
    process.wait(10)

print("all AT-SPI checks passed" if failures == 0 else f"{failures} AT-SPI checks failed")
sys.exit(1 if failures else 0)
