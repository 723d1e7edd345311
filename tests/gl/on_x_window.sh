#!/usr/bin/env bash
# The kept-layer and full-screen picture tests again, on a real X window (GLX under Xvfb) instead
# of the offscreen context: a window's rows and formats are not an offscreen buffer's, and the
# layer's copies take other paths there.
#   bash tests/gl/on_x_window.sh GAME_DIR OUT GL_TESTS BUILD_DIR
source "$(dirname "$0")/../e2e/lib.bash"
GL_TESTS=$3
BUILD_DIR=$4
start_display
cd "$BUILD_DIR" || fail "no build directory"
SDL_VIDEODRIVER=x11 "$GL_TESTS" \
    --gtest_filter='WorldFrame.*:WorldGameFrame.*:*FullScreenPicture.*:Device.AHeldBack*' ||
    fail "the picture tests failed on an X window"
