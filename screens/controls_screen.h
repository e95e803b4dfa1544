// The still page that explains the controls (mode 4).
#ifndef ZX_SCREENS_CONTROLS_SCREEN_H
#define ZX_SCREENS_CONTROLS_SCREEN_H

void ControlMode();

#endif
