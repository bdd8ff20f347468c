#!/usr/bin/env python3
# Sends WM_DELETE_WINDOW to the window named like argv[1], as a window manager's close button does.
import sys
from Xlib import display, X, protocol
d = display.Display()
root = d.screen().root
def walk(w):
    try:
        name = w.get_wm_name()
    except Exception:
        name = None
    if name and sys.argv[1] in str(name):
        return w
    for c in w.query_tree().children:
        r = walk(c)
        if r: return r
w = walk(root)
if not w: sys.exit("no window")
wm_protocols = d.intern_atom('WM_PROTOCOLS'); wm_delete = d.intern_atom('WM_DELETE_WINDOW')
ev = protocol.event.ClientMessage(window=w, client_type=wm_protocols, data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
w.send_event(ev, event_mask=X.NoEventMask); d.flush(); print("sent")
