// A static web server for the page on loopback, as a web host serves it: each
// file with its type, the precompressed .br or .gz copy where the browser
// takes it, an ETag so that a copy the browser holds is checked rather than
// sent again, and nothing outside the folder. The tests and the bench start it;
// by hand:
//   node tests/web/server.mjs [FOLDER [PORT]]     (default build-web, 8000)
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".png": "image/png",
  ".otf": "font/otf",
  ".ttf": "font/ttf",
  ".txt": "text/plain; charset=utf-8",
};

async function exists(path) {
  try {
    return (await stat(path)).isFile();
  } catch {
    return false;
  }
}

async function etagOf(path) {
  const { size, mtimeMs } = await stat(path);
  return `"${size.toString(16)}-${Math.floor(mtimeMs).toString(16)}"`;
}

// Serves FOLDER on 127.0.0.1:PORT until close(); resolves to the server once
// it listens. Every response is counted in server.sent (bytes on the wire).
export async function serve(folder, port) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    try {
      const url = new URL(request.url, "http://localhost");
      let path = normalize(join(root, decodeURIComponent(url.pathname)));
      if (path !== root && !path.startsWith(root + sep)) {
        response.writeHead(403).end();
        return;
      }
      if (url.pathname.endsWith("/")) path = join(path, "index.html");
      if (!(await exists(path))) {
        response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
        return;
      }
      const accepted = String(request.headers["accept-encoding"] ?? "");
      const headers = {
        "Content-Type": types[extname(path)] ?? "application/octet-stream",
        "Cache-Control": "no-cache",
        Vary: "Accept-Encoding",
      };
      let file = path;
      for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
        if (new RegExp(`\\b${encoding}\\b`).test(accepted) && (await exists(path + suffix))) {
          file = path + suffix;
          headers["Content-Encoding"] = encoding;
          break;
        }
      }
      headers.ETag = await etagOf(file);
      if (request.headers["if-none-match"] === headers.ETag) {
        response.writeHead(304, headers).end();
        return;
      }
      const body = await readFile(file);
      headers["Content-Length"] = body.length;
      server.sent += body.length;
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : body);
    } catch (error) {
      response.writeHead(500).end(String(error));
    }
  });
  server.sent = 0;
  await new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", done);
  });
  return server;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] ?? "build-web";
  const port = Number(process.argv[3] ?? 8000);
  await serve(folder, port);
  console.log(`Serving ${folder} at http://127.0.0.1:${port}/`);
}
