// The still page that explains the controls (MODE_CONTROLS).
#ifndef ZX_SCREENS_CONTROLS_SCREEN_H
#define ZX_SCREENS_CONTROLS_SCREEN_H

void ControlMode();

#endif
