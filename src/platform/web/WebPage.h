// What the game asks of the page around it: the URL's query, the optional settings.json served
// beside it, the canvas size, the first drawn frame, and opening links (js/page.js).
#pragma once
#include <optional>
#include <string>
#include <vector>

class WebPage {
public:
    // The value of ?name=… in the page's URL, when given.
    static std::optional<std::string> QueryParam(const std::string& name);
    // The browser's languages, most wanted first (navigator.languages).
    static std::vector<std::string> Languages();
    // The text of settings.json fetched beside the page before start, when there was one.
    static std::optional<std::string> SettingsText();

    struct CanvasSize {
        int width, height;    // drawing-buffer pixels
        float pixelRatio;     // device pixels per CSS pixel
        bool handheld;        // a touch screen without a mouse: a phone or a tablet
    };
    // Sizes the canvas to its place on the page and returns the result.
    static CanvasSize FitCanvas();

    // Starts the page's input, visibility and resize handlers.
    static void Start();
    // A frame was drawn; `showsBoard` once the game scene is up.
    static void FrameDrawn(bool showsBoard);
    // Links open in a new tab (a store link opens the store app on a phone).
    static void InstallUrlOpener();
    // The replay code of a link "…#r=CODE" the page was opened with, when it was.
    static std::optional<std::string> ReplayCode();
    // The page's own address, without its "#…".
    static std::string Address();
    // Sharing a link: navigator.share where the browser has it, else the clipboard.
    static void InstallSharer();
};
