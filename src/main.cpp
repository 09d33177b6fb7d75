/*
 * Passes StartUp to the platform layer and returns RunPlatform's result as the exit status.
 */
#include "app/startup.h"
#include "platform/run_platform.h"

int main() { return RunPlatform(StartUp); }
