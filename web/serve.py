#!/usr/bin/env python3
"""Serves the page's folder on 127.0.0.1 as any static host would, with the
two headers that make the page cross-origin isolated (so a browser lets it
share memory between threads).

    web/serve.py build-web/site [--port 8080] [--plain]

--plain leaves the headers out, as a plain static host would. --port 0 takes
a free port; the first line printed is the page's address. --stop-with-stdin
ends the server when its standard input closes (the tests' server goes with
the test run, however that ends).
"""
import argparse
import functools
import http.server
import sys
import threading


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    """Static files, with the isolation headers unless told otherwise."""

    isolated = True
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".mjs": "text/javascript"}

    def end_headers(self):
        if self.isolated:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):  # quiet: tests read the first line only
        pass


class SiteServer(http.server.ThreadingHTTPServer):
    """Quiet about browsers that hang up mid-file (a page left while loading)."""

    def handle_error(self, request, client_address):
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description="Serve the Pexolar page on 127.0.0.1")
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--plain", action="store_true", help="without the isolation headers")
    parser.add_argument("--stop-with-stdin", action="store_true", help="stop when standard input closes")
    args = parser.parse_args()
    handler = functools.partial(SiteHandler, directory=args.folder)
    SiteHandler.isolated = not args.plain
    server = SiteServer(("127.0.0.1", args.port), handler)
    print(f"http://127.0.0.1:{server.server_address[1]}/index.html", flush=True)
    if args.stop_with_stdin:
        def stop_at_end_of_input():
            sys.stdin.read()
            server.shutdown()
        threading.Thread(target=stop_at_end_of_input, daemon=True).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        return 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
