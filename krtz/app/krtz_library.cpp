// libKRTZ.so is made of the front-panel library krtz_front, linked whole; its four calls are
// defined in krtz.cpp and are the only symbols it exports (krtz.map).
