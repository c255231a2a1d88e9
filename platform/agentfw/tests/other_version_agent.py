"""An agent of another version as the viewer meets it: its answers order
their members otherwise and add members of every kind. It serves one
table, echoing the columns asked for, and answers every command with a
failure in words. Writes its port to the file named by its argument and
serves until ended."""
import http.server
import json
import os
import sys

TABLES = {
    "layout": {"version": 3, "extras": [1.5, None, {"x": "}]"}]},
    "tables": [{
        "columns": [
            {"type": "text", "name": "node", "title": "a}b", "flags": [1, {"x": None}]},
            {"name": "status", "type": "text", "width": 8},
            {"width": 4, "type": "integer", "name": "active", "unsigned": True},
        ],
        "name": "TST.SVRSTATUS",
        "rows": 2e0,
    }],
}

ANSWER = {"finished": True, "detail": {"codes": [1, 2], "note": "x\"y"}, "result": 3,
          "text": "tab\there \\ \u00e9 \U0001F600", "message": "m"}


class Agent(http.server.BaseHTTPRequestHandler):
    def reply(self, body, kind):
        data = body.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.path == "/tables":
            self.reply(json.dumps(TABLES, ensure_ascii=True), "application/json")
        else:
            self.reply("columns: " + self.headers.get("X-Columns", "") + "\n", "text/plain")

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", "0")))
        self.reply(json.dumps(ANSWER, ensure_ascii=True), "application/json")

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Agent)
with open(sys.argv[1] + ".tmp", "w") as port:
    port.write(str(server.server_address[1]))
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
server.serve_forever()
