// Ids of the effects view: its command, strings, dialogs and their controls.
#pragma once

// The view's command (in no menu) and its menu prompt and help context.
#define CMD_VIEW_EFFECTS 305

#define IDS_FXVIEW_LOOPS 1842
#define IDS_FXVIEW_TRACKS 1843
#define IDS_FXVIEW_EFFECTS 1844
#define IDS_FXVIEW_PROPERTIES 1850
#define IDS_FXVIEW_LOOP_LABEL 1986

// "EFFECTS_LOOP": the return channel and the fader position.
#define IDC_FXLOOP_RETURN 153
#define IDC_FXLOOP_PRE_FADER 900
#define IDC_FXLOOP_POST_FADER 901

// "FxLoopTip": whether the tip shows again.
#define IDC_FXLOOPTIP_AGAIN 127
