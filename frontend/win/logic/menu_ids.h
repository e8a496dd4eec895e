/* Menu command numbers of the Windows front end, shared by the resource
   script and the code (plain defines so the resource compiler reads them). */
#ifndef DUSKDELVE_WIN_MENU_IDS_H
#define DUSKDELVE_WIN_MENU_IDS_H

#define IDM_FILE_NEW 100
#define IDM_FILE_OPEN 101
#define IDM_FILE_SAVE 110
#define IDM_FILE_SCORE 120
#define IDM_FILE_EXIT 130

#define IDM_WINDOW_VIS_0 200 /* 200-207: show or hide window n */
#define IDM_WINDOW_FONT_0 210 /* 210-217: choose the font of window n */
#define IDM_WINDOW_BIZ_0 230 /* 230-237: one-by-one drawing of window n */
#define IDM_WINDOW_I_WID_0 240 /* 240-247: tile width + 1 */
#define IDM_WINDOW_D_WID_0 250 /* 250-257: tile width - 1 */
#define IDM_WINDOW_I_HGT_0 260 /* 260-267: tile height + 1 */
#define IDM_WINDOW_D_HGT_0 270 /* 270-277: tile height - 1 */

#define IDM_OPTIONS_NO_GRAPHICS 400
#define IDM_OPTIONS_OLD_GRAPHICS 401
#define IDM_OPTIONS_NEW_GRAPHICS 402
#define IDM_OPTIONS_SOUND 410
#define IDM_OPTIONS_LOW_PRIORITY 420
#define IDM_OPTIONS_SAVER 430
#define IDM_OPTIONS_MAP 440
#define IDM_OPTIONS_BACKGROUND 450
#define IDM_OPTIONS_OPEN_BACKGROUND 451

#define IDM_HELP_CONTENTS 901

#endif
