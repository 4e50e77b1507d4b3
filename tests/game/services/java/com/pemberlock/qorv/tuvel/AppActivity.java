package com.pemberlock.qorv.tuvel;

import java.util.ArrayList;
import java.util.List;

// A stand-in for the host activity, for the bridge's tests in a real JVM: every static method the game
// calls records "method(arguments)" with each string argument as length:text, so a test sees what Java
// received, character count included.
public class AppActivity {
    private static final List<String> calls = new ArrayList<>();
    private static String failingMethod = "";
    private static String appVersion = null;

    // test hooks
    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    // The next call of that method records itself and then throws.
    public static synchronized void failNextCall(String method) {
        failingMethod = method;
    }

    public static synchronized void setAppVersion(String version) {
        appVersion = version;
    }

    public static void loadGameLibrary(String path) {
        System.load(path);
    }

    // Calls the two natives from a new Java thread and waits for it.
    public static void callNativesFromThread(boolean music) throws InterruptedException {
        Thread caller = new Thread(() -> {
            setLowDeviceMemory();
            setMusic(music);
        });
        caller.start();
        caller.join();
    }

    public static native void setLowDeviceMemory();

    public static native void setMusic(boolean on);

    private static String text(String value) {
        return value == null ? "null" : value.length() + ":" + value;
    }

    private static synchronized void record(String method, String arguments) {
        calls.add(method + "(" + arguments + ")");
        if (method.equals(failingMethod)) {
            failingMethod = "";
            throw new IllegalStateException(method + " fails as the test asked");
        }
    }

    // the methods the game calls
    public static void exitGame() {
        record("exitGame", "");
    }

    public static void moreGame() {
        record("moreGame", "");
    }

    public static void startLevel(String level) {
        record("startLevel", text(level));
    }

    public static void finishLevel(String level) {
        record("finishLevel", text(level));
    }

    public static void failLevel(String level) {
        record("failLevel", text(level));
    }

    public static void setPlayerLevel(int level) {
        record("setPlayerLevel", Integer.toString(level));
    }

    public static void buyLog(String item, int count) {
        record("buyLog", text(item) + "," + count);
    }

    public static void eventLog(String event) {
        record("eventLog", text(event));
    }

    public static void eventLog2(String event, String value) {
        record("eventLog2", text(event) + "," + text(value));
    }

    public static String getAppVersion2() {
        record("getAppVersion2", "");
        return appVersion;
    }

    public static void pauseGame() {
        record("pauseGame", "");
    }

    public static void awardClaimed(int value) {
        record("awardClaimed", Integer.toString(value));
    }

    public static void sendDumpFiles() {
        record("sendDumpFiles", "");
    }

    // A string the game made with its own constructor call, described like an argument.
    public static String describe(String value) {
        return text(value);
    }
}
